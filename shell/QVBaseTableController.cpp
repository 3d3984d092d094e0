/*
 * Gives list screens the same placeholder, login and notice handling as QVBaseViewController and
 * reuses its static text notice. The placeholder differs only in where it goes: at the table's
 * frame rather than the view's frame less the bars.
 */
#include "shell/QVBaseTableController.h"

#include "core/protocol/RequestResultCode.h"
#include "shell/QVBaseViewController.h"
#include "shell/QVPresentations.h"

std::shared_ptr<QVEmptyView> QVBaseTableController::emptyView() {
    return std::dynamic_pointer_cast<QVEmptyView>(emptySlot_.view());
}

void QVBaseTableController::showEmptyView() {
    if (!emptyView()) return;
    auto table = tableView();
    emptySlot_.show(*view(), table->frame());
}

void QVBaseTableController::hideEmptyView() { emptySlot_.hide(); }

void QVBaseTableController::handleUserNotLogin(std::int64_t result) {
    // Only RequestResultCode::NotLoggedIn presents the login flow, from this screen; every other
    // result is ignored.
    if (result == RequestResultCode::NotLoggedIn) QVPresentations::presentLogin(*this);
}

void QVBaseTableController::showAlertViewWithMessage(const std::string& text) {
    QVBaseViewController::showTextNotice(*view(), text);
}

void QVBaseTableController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    // The row is deselected with animation right after the tap, so its highlight fades instead of
    // staying on.
    tableView.deselectRow(indexPath, true);
}
