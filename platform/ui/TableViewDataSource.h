#pragma once

#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class TableViewCell;

enum class TableViewCellEditingStyle { none, deleteStyle };

// What a table view shows. The table asks for the counts and titles when it
// reloads and for a cell only when that row comes into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual std::size_t numberOfSections(TableView& tableView) { (void)tableView; return 1; }
    virtual std::size_t numberOfRows(TableView& tableView, std::size_t section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeader(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooter(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    // Rows offer swipe-to-delete only when this says so.
    virtual bool canEditRow(TableView& tableView, IndexPath indexPath) {
        (void)tableView, (void)indexPath;
        return false;
    }
    // The delete button of a swiped row was tapped; the data source removes
    // the row from its data and then from the table (deleteRows).
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style, IndexPath indexPath) {
        (void)tableView, (void)style, (void)indexPath;
    }
};

} // namespace ui
