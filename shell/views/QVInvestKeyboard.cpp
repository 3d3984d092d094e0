/*
 * Builds the investment-amount bar from a nib that is registered in code, so registerNib must run
 * before create. The builder splits the screen width into two halves, each with a grey caption and
 * an orange value. The bar owns the four labels as subviews and keeps only weak pointers to them.
 * create instantiates the nib, keeps the bar it returns and sets both captions from the localized
 * string table.
 */
#include "shell/views/QVInvestKeyboard.h"

#include "core/foundation/view/StringColor.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, std::string_view colour, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(13));
    label->setTextColor(StringColor::qv_colorWithHexString(colour));
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

void QVInvestKeyboard::registerNib() {
    ui::Nib::registerNib(nibName, [](const base::ObjectPtr&) -> std::vector<base::ObjectPtr> {
        const double w = ui::Screen::main().bounds().size.width;
        // The width comes from the main screen at build time, not from the owner passed in.
        auto bar = std::make_shared<QVInvestKeyboard>(ui::Rect{0, 0, w, height});
        bar->setBackgroundColor(StringColor::qv_colorWithHexString("#f5f5f5"));
        const double half = w / 2;
        auto startCaption = makeLabel({12, 0, 70, height}, "#777777", ui::TextAlignment::left);
        // On a 320-wide screen half is 160. The start value spans x 82 to 154, the step caption
        // 172 to 242, and the step value 242 to 308, which leaves 12 at the right edge.
        auto start = makeLabel({82, 0, half - 88, height}, "#ff6600", ui::TextAlignment::left);
        auto stepCaption = makeLabel({half + 12, 0, 70, height}, "#777777", ui::TextAlignment::left);
        auto step = makeLabel({half + 82, 0, half - 94, height}, "#ff6600", ui::TextAlignment::left);
        bar->startAmountLabel_ = startCaption;
        bar->startAmount_ = start;
        bar->increaseAmountLabel_ = stepCaption;
        bar->increaseAmount_ = step;
        for (auto& label : {startCaption, start, stepCaption, step}) bar->addSubview(label);
        return {bar};
    });
}

std::shared_ptr<QVInvestKeyboard> QVInvestKeyboard::create() {
    auto owner = std::make_shared<QVInvestKeyboard>();
    // The owner is a throwaway bar; the builder ignores it and returns a bar of its own.
    const auto objects = ui::Nib::instantiate(nibName, owner);
    if (objects.empty()) return nullptr;
    auto bar = std::dynamic_pointer_cast<QVInvestKeyboard>(objects.front());
    if (!bar) return nullptr;
    if (auto caption = bar->startAmountLabel()) caption->setText(base::localized("str_start_invest_amount"));
    if (auto caption = bar->increaseAmountLabel()) caption->setText(base::localized("str_increase_invest_amount"));
    return bar;
}
