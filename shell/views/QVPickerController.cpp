/*
 * Runs a one-column picker in a slide-up sheet. showWithViewController builds a new
 * QVPickerContainerViewController, becomes its picker's data source and delegate and its
 * transitioning delegate, wires its buttons through weak routes and presents it. Only a sheet that
 * actually gets presented is kept in sheet_. The buttons dismiss sheet_ and, once it has slid
 * down, report the chosen row or a cancel to the weakly held delegate. The rows come from items_.
 * shared_from_this is used, so an instance must be owned by a shared_ptr, as pickerController
 * makes it.
 */
#include "shell/views/QVPickerController.h"

#include "shell/views/QVPickerContainerViewController.h"
#include "shell/views/QVTransitionAnimator.h"

#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

std::shared_ptr<QVPickerController> QVPickerController::pickerController() {
    return std::make_shared<QVPickerController>();
}

void QVPickerController::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // Three items make the confirmed row 0; an empty list makes it notFound. A loaded sheet
    // reloads so its rows match.
    selectedIndex_ = items_.empty() ? notFound : 0;
    if (sheet_ && sheet_->isViewLoaded()) sheet_->pickerView()->reloadAllComponents();
}

void QVPickerController::showWithViewController(const std::shared_ptr<ui::ViewController>& screen,
                                                std::optional<std::string> item, bool animated,
                                                Completion completion) {
    if (!screen) return;
    auto sheet = std::make_shared<QVPickerContainerViewController>();
    sheet->view()->setFrame(screen->view()->bounds());

    auto self = shared_from_this();
    sheet->pickerView()->setDataSource(self);
    sheet->pickerView()->setDelegate(self);
    // A sheet whose picker controller has gone closes on any tap instead of
    // staying over the screen.
    std::weak_ptr<QVPickerController> weak = self;
    std::weak_ptr<QVPickerContainerViewController> weakSheet = sheet;
    // Both pointers are weak, so the buttons, which the sheet owns, keep neither the controller
    // nor the sheet alive.
    auto route = [weak, weakSheet](void (QVPickerController::*action)(ui::Control&)) {
        return [weak, weakSheet, action](ui::Control& sender) {
            if (auto controller = weak.lock()) ((*controller).*action)(sender);
            else if (auto orphan = weakSheet.lock()) orphan->dismissViewController(true);
        };
    };
    sheet->backgroundButton()->addAction(ui::controlEventTouchUpInside,
                                         route(&QVPickerController::onDismissButtonPressed));
    sheet->okButton()->addAction(ui::controlEventTouchUpInside, route(&QVPickerController::onOKButtonPressed));

    sheet->setTransitioningDelegate(self);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::custom);

    // The sheet's buttons start below the screen and only its own animation
    // brings them up, so it is always presented through it.
    (void)animated;
    // The completion picks the row only after presentation; an item missing from items_ selects
    // nothing, and animated is used only for this selection.
    screen->presentViewController(sheet, true, [weak, weakSheet, item, animated, completion] {
        auto controller = weak.lock();
        auto shown = weakSheet.lock();
        if (controller && shown) {
            auto& picker = *shown->pickerView();
            if (item) {
                const auto& items = controller->items_;
                if (auto at = std::find(items.begin(), items.end(), *item); at != items.end())
                    picker.selectRow(at - items.begin(), 0, animated);
            } else if (controller->selectedIndex_ != notFound) {
                picker.selectRow(controller->selectedIndex_, 0, animated);
            }
        }
        // The caller's completion runs even when the controller or the sheet is already gone.
        if (completion) completion();
    });
    // Refused while the screen already presents something (a sheet of this
    // picker among others): the sheet kept stays the one whose buttons work.
    if (sheet->presentingViewController()) sheet_ = sheet;
}

void QVPickerController::dismissWithAnimated(bool animated, Completion completion) {
    // With no kept sheet nothing is dismissed, and the completion never runs.
    if (!sheet_) return;
    sheet_->dismissViewController(animated, std::move(completion));
}

void QVPickerController::onOKButtonPressed(ui::Control&) {
    if (!sheet_) return;
    // The row is read at the tap, before the slide-down, so the delegate gets the value shown when
    // confirm was pressed.
    selectedIndex_ = sheet_->pickerView()->selectedRow(0);
    // The pointer is weak, so a controller released during the slide-down tells no one.
    std::weak_ptr<QVPickerController> weak = shared_from_this();
    sheet_->dismissViewController(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->pickerController(*self, self->selectedIndex_);
    });
}

void QVPickerController::onDismissButtonPressed(ui::Control&) {
    if (!sheet_) return;
    std::weak_ptr<QVPickerController> weak = shared_from_this();
    // A cancel likewise reaches the delegate only after the sheet has gone.
    sheet_->dismissViewController(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->pickerControllerDidCancel(*self);
    });
}

std::size_t QVPickerController::numberOfComponents(ui::PickerView&) { return 1; }

std::size_t QVPickerController::numberOfRows(ui::PickerView&, std::size_t) { return items_.size(); }

std::optional<double> QVPickerController::rowHeight(ui::PickerView&, std::size_t) { return pickerRowHeight; }

std::optional<std::string> QVPickerController::titleForRow(ui::PickerView&, std::size_t row, std::size_t) {
    // A row past the end of items_ gets no title rather than an out-of-range read.
    if (row >= items_.size()) return std::nullopt;
    return items_[row];
}

std::shared_ptr<ui::AnimatedTransitioning> QVPickerController::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&,
    const std::shared_ptr<ui::ViewController>&) {
    // true builds the presenting animation; the dismissal below builds it with false.
    return std::make_shared<QVTransitionAnimator>(true);
}

std::shared_ptr<ui::AnimatedTransitioning> QVPickerController::animationControllerForDismissed(
    const std::shared_ptr<ui::ViewController>&) {
    return std::make_shared<QVTransitionAnimator>(false);
}
