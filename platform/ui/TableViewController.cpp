/*
 * A ready-made screen that builds its view as a TableView filling the main screen, wired to the
 * controller itself as data source and delegate. On each appearance it forces the first data load
 * and, when enabled, deselects the selected row.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

TableViewController::TableViewController(TableView::Style style) : style_(style) {}

// Null when the view is not a TableView.
std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::loadView() {
    auto table = std::make_shared<TableView>(Screen::main().bounds(), style_);
    // Passed as weak references, so the table does not keep the controller alive.
    auto self = std::dynamic_pointer_cast<TableViewController>(sharedSelf());
    table->setDataSource(std::weak_ptr<TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<TableViewDelegate>(self));
    setView(std::move(table));
}

void TableViewController::viewWillAppear(bool animated) {
    auto table = tableView();
    if (!table) return;
    (void)table->numberOfSections(); // loads the data on the first appearance
    if (!clearsSelection_) return;
    if (auto selected = table->indexPathForSelectedRow()) table->deselectRow(*selected, animated);
}

std::size_t TableViewController::numberOfRows(TableView&, std::size_t) { return 0; }

std::shared_ptr<TableViewCell> TableViewController::cellForRow(TableView&, IndexPath) {
    // A fresh cell on each call, never taken from the table's pool.
    return std::make_shared<TableViewCell>();
}

} // namespace ui
