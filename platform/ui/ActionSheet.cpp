/*
 * Builds a bottom-docked action sheet on the alert machinery. The base constructor stores the
 * title and the cancel button, and this one appends the destructive and other titles and rebuilds
 * the buttons. layoutSubviews then stacks the rows along the bottom edge instead of centring the
 * alert's box.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"

namespace ui {
namespace {

const Color rowColor = Color::white(0.97);
const Color gapColor = Color::white(0.85);

} // namespace

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<AlertViewDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertView(std::move(title), std::nullopt, std::move(delegate), std::move(cancelButtonTitle)) {
    if (destructiveButtonTitle) {
        // The destructive title goes right after any cancel title, so it gets index 1 with a
        // cancel button and 0 without one.
        destructiveIndex_ = static_cast<std::int64_t>(titles_.size());
        titles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) titles_.push_back(std::move(other));
    // Rebuilt again because the base constructor made buttons only for the cancel title.
    rebuildButtons();
    // With no destructive title the index stays -1, buttonAtIndex returns null and no red title is
    // set.
    if (auto destructive = buttonAtIndex(destructiveIndex_))
        destructive->setTitleColor(Color::rgba(1, 59 / 255.0, 48 / 255.0), controlStateNormal);
}

void ActionSheet::showInView(View&) { show(); }

// The title, then the buttons one under the other at the bottom of the
// screen, the cancel button last, set apart by a grey gap.
void ActionSheet::layoutSubviews() {
    const Rect b = bounds();
    box().setBackgroundColor(gapColor);
    constexpr double rowHeight = 57;
    double y = 0;
    if (!titleLabel().isHidden()) {
        titleLabel().setFrame({16, 0, b.size.width - 32, 44});
        titleLabel().setBackgroundColor(rowColor);
        y = 44;
    }
    const auto count = numberOfButtons();
    for (std::int64_t i = 0; i < count; ++i) {
        // The cancel button is skipped here so it always lands last, below the gap, whatever its
        // index.
        if (i == cancelButtonIndex()) continue;
        buttonAtIndex(i)->setFrame({0, y, b.size.width, rowHeight});
        buttonAtIndex(i)->setBackgroundColor(rowColor);
        y += rowHeight;
    }
    // Without a cancel button cancelButtonIndex is -1, buttonAtIndex returns null and no gap is
    // added.
    if (auto cancel = buttonAtIndex(cancelButtonIndex())) {
        cancel->setFrame({0, y + 6, b.size.width, rowHeight});
        cancel->setBackgroundColor(rowColor);
        y += rowHeight + 6;
    }
    // Example: a title, a cancel, a destructive and one other button give rows at 44 and 101, the
    // cancel row at 164, and a box 221 high whose bottom meets the bounds' bottom.
    box().setFrame({0, b.size.height - y, b.size.width, y});
}

} // namespace ui
