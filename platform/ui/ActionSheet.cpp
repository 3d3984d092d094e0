#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"

namespace ui {

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<AlertViewDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertView(std::move(title), std::nullopt, std::move(delegate), std::move(cancelButtonTitle)) {
    if (destructiveButtonTitle) {
        destructiveIndex_ = static_cast<std::int64_t>(titles_.size());
        titles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) titles_.push_back(std::move(other));
    rebuildButtons();
    if (auto destructive = buttonAtIndex(destructiveIndex_))
        destructive->setTitleColor(Color::rgba(1, 59 / 255.0, 48 / 255.0), controlStateNormal);
}

void ActionSheet::showInView(View&) { show(); }

// The title, then the buttons one under the other at the bottom of the
// screen, the cancel button last.
void ActionSheet::layoutSubviews() {
    const Rect b = bounds();
    constexpr double rowHeight = 57;
    double y = 0;
    if (!titleLabel().isHidden()) {
        titleLabel().setFrame({16, 0, b.size.width - 32, 44});
        y = 44;
    }
    const auto count = numberOfButtons();
    for (std::int64_t i = 0; i < count; ++i) {
        if (i == cancelButtonIndex()) continue;
        buttonAtIndex(i)->setFrame({0, y, b.size.width, rowHeight});
        y += rowHeight;
    }
    if (auto cancel = buttonAtIndex(cancelButtonIndex())) {
        cancel->setFrame({0, y + 6, b.size.width, rowHeight});
        y += rowHeight + 6;
    }
    box().setFrame({0, b.size.height - y, b.size.width, y});
}

} // namespace ui
