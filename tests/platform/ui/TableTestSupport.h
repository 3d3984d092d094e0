/*
 * Shared fixtures for table tests. ListSource serves text rows as both data source and delegate,
 * and records each call it receives. TableTest puts a 320 by 440 TableView over a ListSource on
 * the key window. Tests change the source's fields, call reloadData and layOut, then read the
 * recorded index paths and counters.
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/UiTest.h"

#include <memory>
#include <string>
#include <vector>

namespace ui::testing {

// A list of text rows with an optional loading row at its end, as the
// app's paged lists have it: producing the loading row asks the next page.
class ListSource : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::string> items;
    bool hasMore = false;
    double height = 44;
    std::vector<IndexPath> produced;
    std::vector<IndexPath> displayed;
    std::vector<IndexPath> selected;
    std::vector<std::size_t> footersShown;
    int nextPageAsked = 0;
    bool deletable = false;
    std::string deleteTitle = "删除";
    std::shared_ptr<View> sectionFooter;

    // The section is ignored. hasMore adds one loading row after the items, so 30 items with
    // hasMore report 31 rows.
    std::size_t numberOfRows(TableView&, std::size_t) override { return items.size() + (hasMore ? 1 : 0); }

    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath ip) override {
        produced.push_back(ip);
        // Any row past the items is the loading row. Each time the table asks for that cell,
        // nextPageAsked goes up by one.
        if (ip.row >= items.size()) {
            ++nextPageAsked;
            return table.dequeueReusableCell("cell_loading");
        }
        auto cell = table.dequeueReusableCell("cell_text");
        cell->textLabel()->setText(items[ip.row]);
        return cell;
    }
    // Only item rows can be deleted, never the loading row, and only while deletable is set.
    bool canEditRow(TableView&, IndexPath ip) override { return deletable && ip.row < items.size(); }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, IndexPath ip) override {
        // The item is erased before deleteRows, so numberOfRows already reports one fewer row when
        // the table updates.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(ip.row));
        table.deleteRows({ip});
    }

    std::optional<double> heightForRow(TableView&, IndexPath) override { return height; }
    std::optional<double> heightForFooter(TableView&, std::size_t) override {
        // Returning nullopt leaves the height to the table, so the footer gets 25 points only when
        // sectionFooter is set.
        return sectionFooter ? std::optional<double>(25) : std::nullopt;
    }
    std::shared_ptr<View> viewForFooter(TableView&, std::size_t) override { return sectionFooter; }
    void willDisplayFooterView(TableView&, View&, std::size_t section) override { footersShown.push_back(section); }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath ip) override { displayed.push_back(ip); }
    void didSelectRow(TableView& table, IndexPath ip) override {
        selected.push_back(ip);
        // Deselecting at once leaves no row selected after a tap, while the selected list keeps
        // the record.
        table.deselectRow(ip, false);
    }
    std::string titleForDeleteConfirmationButton(TableView&, IndexPath) override { return deleteTitle; }

    static std::vector<std::string> numbered(std::size_t count) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back("row " + std::to_string(i));
        return out;
    }
};

// A 320 x 440 table on the key window, over a ListSource.
class TableTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table = std::make_shared<TableView>(Rect{0, 0, 320, 440});
        // Both reuse identifiers that cellForRow dequeues are registered before the data source is
        // attached.
        table->registerCellClass<TableViewCell>("cell_text");
        table->registerCellClass<TableViewCell>("cell_loading");
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
    }

    void layOut() { window->layoutIfNeeded(); }

    std::vector<std::size_t> visibleRows() const {
        std::vector<std::size_t> rows;
        // Only the row numbers are kept; the section is dropped.
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) rows.push_back(ip.row);
        return rows;
    }

    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
    std::shared_ptr<TableView> table;
};

} // namespace ui::testing
