/*
 * Static helpers that create a control, style it and add it to the given parent before returning
 * it, two layout helpers that only move existing frames, and a money formatter. Callers keep the
 * returned pointer for later updates.
 */
#include "screens/trade/QVTradeViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/views/QVButtonBackground.h"

#include <algorithm>

std::shared_ptr<ui::Label> QVTradeViews::label(ui::View& parent, const ui::Rect& frame, double fontSize,
                                               ui::Color color, std::string text) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(color);
    made->setText(std::move(text));
    parent.addSubview(made);
    return made;
}

// The caption is 100 points wide at the margin, and the value fills the rest up to the right
// margin; e.g. width 320 gives a value at x 115 that is 190 wide. Only the value label is
// returned.
std::shared_ptr<ui::Label> QVTradeViews::row(ui::View& parent, double y, double width, const std::string& caption) {
    label(parent, {kMargin, y, 100, kRowHeight}, 14, kCaption, caption);
    auto value = label(parent, {kMargin + 100, y, width - 2 * kMargin - 100, kRowHeight}, 14);
    value->setTextAlignment(ui::TextAlignment::right);
    return value;
}

std::shared_ptr<ui::Button> QVTradeViews::checkBox(ui::View& parent, const ui::Rect& frame, bool selected) {
    auto box = std::make_shared<ui::Button>(frame);
    // The selected state shows the ticked title, so setSelected alone switches the box's look.
    box->setTitle("☐", ui::controlStateNormal);
    box->setTitle("☑", ui::controlStateSelected);
    box->setTitleColor(kRed, ui::controlStateNormal);
    box->setSelected(selected);
    parent.addSubview(box);
    return box;
}

std::shared_ptr<ui::Button> QVTradeViews::textButton(ui::View& parent, const ui::Rect& frame,
                                                     const std::string& title, ui::Color color) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title, ui::controlStateNormal);
    button->setTitleColor(color, ui::controlStateNormal);
    // The title font is fixed at 13 points whatever the frame.
    button->titleLabel()->setFont(ui::Font::system(13));
    parent.addSubview(button);
    return button;
}

void QVTradeViews::placeAgreement(ui::Label& caption, ui::Button& link, double right) {
    const double left = caption.frame().minX();
    // The caption shrinks to its text but grows no wider than the room up to right, and never
    // below zero; e.g. left 15, right 305 and a 200-wide text keep 200.
    const double captionWidth = std::max(0.0, std::min(right - left, caption.sizeThatFits({}).width));
    caption.setFrame({left, caption.frame().minY(), captionWidth, caption.frame().size.height});
    // The link starts where the caption ends; its width is capped by the room left and clamped at
    // zero, so after that caption a 120-wide title with 90 points left is cut to 90.
    const double linkX = left + captionWidth;
    const double linkWidth = std::min(right - linkX, link.titleLabel()->sizeThatFits({}).width);
    link.setFrame({linkX, link.frame().minY(), std::max(0.0, linkWidth), link.frame().size.height});
}

void QVTradeViews::alignRight(std::initializer_list<ui::View*> views, double rowWidth) {
    for (ui::View* view : views) {
        const ui::Rect f = view->frame();
        // x becomes rowWidth minus 15 minus the view's width; e.g. a 95-wide label in a 320-wide
        // row goes to x 210.
        view->setFrame({rowWidth - kMargin - f.size.width, f.origin.y, f.size.width, f.size.height});
    }
}

std::shared_ptr<ui::Button> QVTradeViews::mainButton(ui::View& parent, const ui::Rect& frame,
                                                     const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title, ui::controlStateNormal);
    button->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);
    // The disabled image shows whenever the button is set disabled, with no other change needed.
    button->setBackgroundImage(QVButtonBackground::named("button_all"), ui::controlStateNormal);
    button->setBackgroundImage(QVButtonBackground::named("button_disable"), ui::controlStateDisabled);
    parent.addSubview(button);
    return button;
}

std::string QVTradeViews::yuan(std::int64_t cents) {
    // Divides as a double, so 12345 cents passes 123.45 to the format, and the format decides the
    // digits shown.
    return QVLocalizedFormat::localized("fmt_reward_amount", cents / 100.0);
}
