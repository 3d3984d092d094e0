#pragma once

#include "shell/views/QVPickerControllerDelegate.h"

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/TransitioningDelegate.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Control;
class ViewController;
} // namespace ui

class QVPickerContainerViewController;

// A one-column picker in a sheet that slides up from the bottom over a
// dimmed screen, with a confirm button. It remembers the confirmed row and
// tells its delegate of a confirmation or a cancel. Each showing makes a new
// sheet; one that the screen refuses (it presents already) changes nothing.
class QVPickerController : public std::enable_shared_from_this<QVPickerController>,
                           public ui::PickerViewDataSource,
                           public ui::PickerViewDelegate,
                           public ui::TransitioningDelegate {
public:
    using Completion = std::function<void()>;

    static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();
    static constexpr double pickerRowHeight = 44;

    static std::shared_ptr<QVPickerController> pickerController();

    const std::vector<std::string>& items() const { return items_; }
    // The confirmed row becomes 0, or notFound for no items.
    void setItems(std::vector<std::string> items);
    std::int64_t selectedIndex() const { return selectedIndex_; }
    std::shared_ptr<QVPickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVPickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<QVPickerContainerViewController>& containerViewController() const { return sheet_; }

    // Shows the sheet over the screen with the row of `item` chosen (the
    // confirmed row without one).
    void showWithViewController(const std::shared_ptr<ui::ViewController>& screen, std::optional<std::string> item,
                                bool animated, Completion completion = {});
    // Takes the sheet away without telling the delegate.
    void dismissWithAnimated(bool animated, Completion completion = {});

    void onOKButtonPressed(ui::Control& sender);
    void onDismissButtonPressed(ui::Control& sender);

    std::size_t numberOfComponents(ui::PickerView& picker) override;
    std::size_t numberOfRows(ui::PickerView& picker, std::size_t component) override;
    std::optional<double> rowHeight(ui::PickerView& picker, std::size_t component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, std::size_t row, std::size_t component) override;

    std::shared_ptr<ui::AnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting,
        const std::shared_ptr<ui::ViewController>& source) override;
    std::shared_ptr<ui::AnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ui::ViewController>& dismissed) override;

private:
    std::vector<std::string> items_;
    std::int64_t selectedIndex_ = notFound;
    std::weak_ptr<QVPickerControllerDelegate> delegate_;
    std::shared_ptr<QVPickerContainerViewController> sheet_;
};
