#pragma once

#include "platform/ui/TableView.h"

// The paging row at the end of a list ("cell_loading", 40 points high): a
// centred grey "loading" text. The list asks its next page when it makes
// the row.
class QVLoadingRow {
public:
    QVLoadingRow() = delete;

    static constexpr const char* reuseIdentifier = "cell_loading";
    static constexpr double rowHeight = 40;

    // Registers the row's prototype with the table.
    static void registerIn(ui::TableView& tableView);
};
