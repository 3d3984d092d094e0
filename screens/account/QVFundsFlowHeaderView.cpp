/*
 * Builds the filter bar: a white strip split into two tappable titles with a fading hairline
 * between them, over a grey background. Taps reach the delegate as the filter's type. The
 * controller later pushes back the chosen title, or resets the filter after a cancel.
 */
#include "screens/account/QVFundsFlowHeaderView.h"

#include "core/foundation/view/StringColor.h"
#include "shell/views/QVTitleView.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kRecordTitle = "流水类型：%s";
constexpr const char* kTimeTitle = "时间范围：%s";
constexpr double kHairline = 0.5;

// Replaces the first %s of the format with the text. The format must contain %s, as both formats
// used here do.
std::string titled(const char* format, const std::string& text) {
    std::string out = format;
    return out.replace(out.find("%s"), 2, text);
}

// Clear black at the ends, black at 0.2 in the middle: clear up to a tenth
// of the height, then evenly up to the middle and down again to nine tenths.
std::vector<ui::Color> hairlineColors() {
    std::vector<ui::Color> colors;
    // Eleven stops from top to bottom. At 0.3 the alpha is 0.2 × (1 − 0.2/0.4) = 0.1, and at 0.5
    // it peaks at 0.2.
    for (int i = 0; i <= 10; ++i) {
        const double at = i / 10.0;
        const double alpha = at <= 0.1 || at >= 0.9 ? 0.0 : 0.2 * (1.0 - std::abs(at - 0.5) / 0.4);
        colors.push_back(ui::Color::rgba(0, 0, 0, alpha));
    }
    return colors;
}

} // namespace

std::shared_ptr<QVFundsFlowHeaderView> QVFundsFlowHeaderView::create(const ui::Rect& frame) {
    auto view = std::make_shared<QVFundsFlowHeaderView>(frame);
    std::weak_ptr<QVFundsFlowHeaderView> weak = view;
    for (auto type : {recordType, timeType}) {
        // The block captures the header weakly, because the header owns the title view that holds
        // the block.
        view->titleView(type)->setBlock([weak, type] {
            if (auto self = weak.lock()) self->tapped(type);
        });
    }
    return view;
}

QVFundsFlowHeaderView::QVFundsFlowHeaderView(const ui::Rect& frame) : ui::View(frame) {
    const double width = frame.size.width;
    setBackgroundColor(StringColor::qv_colorWithHexString("#f8f8f8"));
    contentView_ = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, stripHeight}});
    contentView_->setBackgroundColor(StringColor::qv_colorWithHexString("#ffffff"));
    addSubview(contentView_);

    titleRecordView_ = QVTitleView::create({{0, 0}, {width / 2, stripHeight}});
    titleRecordView_->setTitle(titled(kRecordTitle, "全部"));
    contentView_->addSubview(titleRecordView_);
    titleTimeView_ = QVTitleView::create({{width / 2, 0}, {width / 2, stripHeight}});
    titleTimeView_->setTitle(titled(kTimeTitle, "全部"));
    contentView_->addSubview(titleTimeView_);

    // Centred on the midline: a 320-point bar puts it at x 159.75.
    separator_ = std::make_shared<ui::View>(ui::Rect{{(width - kHairline) / 2, 0}, {kHairline, stripHeight}});
    separator_->layer().setGradientColors(hairlineColors());
    // Lets taps on the midline fall through to the title views.
    separator_->setUserInteractionEnabled(false);
    contentView_->addSubview(separator_);
}

std::shared_ptr<QVTitleView> QVFundsFlowHeaderView::titleView(std::int64_t type) const {
    if (type == recordType) return titleRecordView_;
    if (type == timeType) return titleTimeView_;
    return nullptr;
}

void QVFundsFlowHeaderView::tapped(std::int64_t type) {
    if (auto d = delegate()) d->qv_fundsFlowHeaderViewDidSeletedType(type);
}

void QVFundsFlowHeaderView::updateTitle(const std::string& text, std::int64_t type) {
    if (type == recordType) titleRecordView_->updateTitle(titled(kRecordTitle, text));
    else if (type == timeType) titleTimeView_->updateTitle(titled(kTimeTitle, text));
}

void QVFundsFlowHeaderView::resetWithType(std::int64_t type) {
    // Gives the view its own current title back. A type other than 100 or 200 finds no view and
    // does nothing.
    if (auto view = titleView(type)) view->updateTitle(view->title());
}
