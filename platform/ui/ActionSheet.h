#pragma once

#include "platform/ui/AlertView.h"

namespace ui {

// A list of choices from the bottom of the screen. As with alerts, the
// cancel button has index 0; the destructive button comes next, then the
// other buttons in order.
class ActionSheet : public AlertView {
public:
    ActionSheet(std::optional<std::string> title, std::weak_ptr<AlertViewDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});

    std::int64_t destructiveButtonIndex() const { return destructiveIndex_; }
    // Shown over the whole screen, whatever the view.
    void showInView(View& view);

    void layoutSubviews() override;

private:
    std::int64_t destructiveIndex_ = -1;
};

} // namespace ui
