#pragma once

#include "platform/ui/EmptyViewSlot.h"
#include "platform/ui/TableViewController.h"
#include "shell/QVEmptyView.h"

#include <cstdint>
#include <memory>
#include <string>

// The base of the app's list screens: a table whose data source and
// delegate are the screen, the empty-list placeholder over the table, the
// login flow for a reply that needs a login, and short text notices. A
// tapped row is deselected.
class QVBaseTableController : public ui::TableViewController {
public:
    using ui::TableViewController::TableViewController;

    std::shared_ptr<QVEmptyView> emptyView();
    // Puts the placeholder over the table, at the table's frame.
    virtual void showEmptyView();
    void hideEmptyView();

    void handleUserNotLogin(std::int64_t result);
    void showAlertViewWithMessage(const std::string& text);

    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

protected:
    ui::EmptyViewSlot& emptyViewSlot() { return emptySlot_; }

private:
    ui::EmptyViewSlot emptySlot_{QVEmptyView::slotFactory()};
};
