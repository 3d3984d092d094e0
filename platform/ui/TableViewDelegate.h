#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class TableViewCell;
class View;

// Heights, section views, display and selection of a table view. Every
// method is optional; an empty height leaves the table's own.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRow(TableView& tableView, IndexPath indexPath) {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeader(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooter(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    // Asked each time the section's header or footer comes into view.
    virtual std::shared_ptr<View> viewForHeader(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooter(TableView& tableView, std::size_t section) {
        (void)tableView, (void)section;
        return nullptr;
    }

    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {
        (void)tableView, (void)cell, (void)indexPath;
    }
    virtual void willDisplayHeaderView(TableView& tableView, View& view, std::size_t section) {
        (void)tableView, (void)view, (void)section;
    }
    virtual void willDisplayFooterView(TableView& tableView, View& view, std::size_t section) {
        (void)tableView, (void)view, (void)section;
    }

    // A person's tap on a row; selecting from code tells nothing.
    virtual void didSelectRow(TableView& tableView, IndexPath indexPath) { (void)tableView, (void)indexPath; }
    virtual void didDeselectRow(TableView& tableView, IndexPath indexPath) { (void)tableView, (void)indexPath; }

    virtual std::string titleForDeleteConfirmationButton(TableView& tableView, IndexPath indexPath) {
        (void)tableView, (void)indexPath;
        return "删除";
    }
};

} // namespace ui
