/*
 * Builds the home table header. The carousel sits on top and a grey "recommended" strip with a
 * star and a title sits below it. setBannerList keeps the records and hands their image URLs to
 * the carousel, in the same order. The carousel reports a tapped index back through qv_scrollView,
 * which maps the index to its record and calls the block set by the owner. create must be used
 * instead of the bare constructor, because only it connects the carousel's delegate.
 */
#include "screens/invest/QVHomeHeaderView.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shell/views/QVScrollView.h"

namespace {
constexpr ui::Color kStripGrey = ui::Color::white(0.96875);
}

std::shared_ptr<QVHomeHeaderView> QVHomeHeaderView::create(const ui::Rect& frame) {
    auto header = std::make_shared<QVHomeHeaderView>(frame);
    // Done after construction: the delegate needs a shared pointer to the header, and none exists
    // yet inside the constructor.
    header->scrollView_->setDelegate(header);
    return header;
}

QVHomeHeaderView::QVHomeHeaderView(const ui::Rect& frame) : ui::View(frame) {
    // The order matters: the strip's y is taken from the carousel's height, so the carousel must
    // exist first.
    addScrollView();
    addStartView();
}

void QVHomeHeaderView::addScrollView() {
    const ui::Rect b = bounds();
    // The carousel fills everything but the strip. For example, a header 224.9 high gives a
    // carousel 204.9 high, with the strip from y 204.9 to 224.9.
    scrollView_ = QVScrollView::create({0, 0, b.size.width, b.size.height - stripHeight});
    scrollView_->setPlaceholderImage(ui::Image::named("default_banner"));
    addSubview(scrollView_);
}

void QVHomeHeaderView::addStartView() {
    const ui::Rect b = bounds();
    startView_ = std::make_shared<ui::View>(ui::Rect{0, scrollView_->frame().size.height, b.size.width, stripHeight});
    startView_->setBackgroundColor(kStripGrey);
    auto star = std::make_shared<ui::ImageView>(ui::Image::named("star"));
    star->setFrame({15, 6, 18, 18});
    startView_->addSubview(star);
    auto label = std::make_shared<ui::Label>();
    label->setFrame({star->frame().maxX() + 10, 0, 150, 30});
    label->setFont(ui::Font::system(12));
    label->setTextAlignment(ui::TextAlignment::left);
    label->setText(base::localized("str_recommend_for_you"));
    startView_->addSubview(label);
    addSubview(startView_);
}

void QVHomeHeaderView::setBannerList(std::vector<std::shared_ptr<BannerInfo>> list) {
    bannerList_ = std::move(list);
    std::vector<std::string> urls;
    urls.reserve(bannerList_.size());
    // A null record still gets an empty URL, so carousel index i keeps matching bannerList_[i].
    for (const auto& banner : bannerList_) urls.push_back(banner ? banner->bannerUrl : std::string());
    scrollView_->setUrlArray(std::move(urls));
}

void QVHomeHeaderView::qv_scrollView(QVScrollView&, std::int64_t index) {
    // A tap is dropped when no block is set or when the index falls outside the current list.
    if (!block_ || index < 0 || index >= static_cast<std::int64_t>(bannerList_.size())) return;
    const auto banner = bannerList_[static_cast<std::size_t>(index)];
    // A null record at a valid index reports nothing.
    if (banner) block_(index, banner);
}
