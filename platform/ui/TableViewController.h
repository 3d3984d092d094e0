#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

// A screen whose view is a table, with the screen as the table's data source
// and delegate. When it is about to appear it reloads a table that has never
// loaded its data and clears the selection (animated as the appearance).
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableView::Style style = TableView::Style::plain);

    // The table; loads the view when needed.
    std::shared_ptr<TableView> tableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // A table with no rows until a subclass says otherwise.
    std::size_t numberOfRows(TableView& tableView, std::size_t section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) override;

private:
    TableView::Style style_;
    bool clearsSelection_ = true;
};

} // namespace ui
