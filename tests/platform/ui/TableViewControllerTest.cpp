/*
 * Checks that a TableViewController subclass placed as a window's root exposes a table that uses
 * the controller as its data source, forwards taps to the controller's didSelectRow override, and
 * ends with no selected row after the screen disappears and appears again.
 */
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableViewController.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace ui::testing {
namespace {

// Serves three rows of one registered cell class in every section asked for and records each
// tapped index path in tap order.
class Rows : public TableViewController {
public:
    std::vector<IndexPath> tapped;

    // Registering here, when the view loads, means the "row" identifier is known before the table
    // first asks cellForRow to dequeue it.
    void viewDidLoad() override { tableView()->registerCellClass<TableViewCell>("row"); }
    std::size_t numberOfRows(TableView&, std::size_t) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath) override {
        return table.dequeueReusableCell("row");
    }
    void didSelectRow(TableView&, IndexPath ip) override { tapped.push_back(ip); }
};

using TableViewControllerTest = UiTest;

TEST_F(TableViewControllerTest, TheScreenServesItsTableAndClearsTheSelectionWhenItAppears) {
    auto screen = std::make_shared<Rows>();
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    auto table = screen->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dataSource(), std::dynamic_pointer_cast<TableViewDataSource>(screen));
    EXPECT_EQ(table->numberOfRows(0), 3u);

    ASSERT_TRUE(ScrollDriver::tapRow(*table, {0, 1}));
    EXPECT_EQ(screen->tapped, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    // A disappear and then an appear, each begun and ended without animation; the selection left
    // by the tap is checked only after both have finished.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

} // namespace
} // namespace ui::testing
