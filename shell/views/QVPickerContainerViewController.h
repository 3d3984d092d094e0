#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class PickerView;
} // namespace ui

// The picker sheet: a clear button over the whole view (a tap beside the
// sheet), the confirm button and the picker, which slide up from below
// the screen while the background dims.
class QVPickerContainerViewController : public ui::ViewController {
public:
    using Completion = std::function<void()>;

    static constexpr double animationDuration = 0.25;
    static constexpr double buttonHeight = 44;
    static constexpr double pickerHeight = 216;

    QVPickerContainerViewController();

    const std::shared_ptr<ui::Button>& backgroundButton() const { return backgroundButton_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }

    void viewDidLoad() override;
    // The screen below takes touches again however the sheet goes, its own
    // slide or a dismissal without animation (the end of a session).
    void viewWillDisappear(bool animated) override;
    // Both always animate.
    void showWithAnimated(bool animated, Completion completion);
    void hideWithAnimated(bool animated, Completion completion);

private:
    // Moves the confirm button and the picker and fades the background.
    void slide(const ui::Rect& okFrame, const ui::Rect& pickerFrame, const ui::Color& background, Completion completion);

    std::shared_ptr<ui::Button> backgroundButton_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::PickerView> pickerView_;
};
