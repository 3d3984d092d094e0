/*
 * Shows a system alert wired to a QVAlert that runs a block with the tapped button's index, and
 * records the alert last tapped.
 */
#include "shell/views/QVAlert.h"

#include "shell/views/QVAlertView.h"

std::shared_ptr<QVAlertView> QVAlert::showWithTitle(std::optional<std::string> title,
                                                    std::optional<std::string> message, ClickedBlock block,
                                                    std::optional<std::string> cancelButtonTitle,
                                                    std::vector<std::string> otherButtonTitles) {
    auto alert = std::make_shared<QVAlert>(std::move(block));
    auto view = QVAlertView::create(std::move(title), std::move(message), alert, std::move(cancelButtonTitle));
    // Other buttons are added after the cancel button, so with a cancel title the first of them
    // gets index 1.
    for (auto& other : otherButtonTitles) view->addButtonWithTitle(std::move(other));
    view->show();
    return view;
}

void QVAlert::alertViewClickedButton(ui::AlertView& alert, std::int64_t index) {
    auto* view = dynamic_cast<QVAlertView*>(&alert);
    // Alerts that are not QVAlertViews are ignored, and currentAlert keeps its old value.
    if (!view) return;
    currentAlert_ = std::static_pointer_cast<QVAlertView>(view->sharedSelf());
    // The block may drop the last other owner of this object through the
    // alert view; keep both alive until it returns.
    auto keep = view->alert();
    if (clickedBlock_) {
        // The block is copied before the call so that setClickedBlock inside it cannot destroy the
        // function while it runs.
        auto block = clickedBlock_;
        block(*view, index);
    }
}
