/*
 * Tests the table and collection screen controllers. Placed as a window's root, each loads its
 * list and serves as its data source and delegate through overrides. Each reports the selections
 * made by tapping. Rows also checks that a selection is cleared when the screen disappears and
 * then appears again.
 */
#include "platform/ui/CollectionViewController.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableViewController.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace ui::testing {
namespace {

class Rows : public TableViewController {
public:
    std::vector<IndexPath> tapped;

    // Registering when the view loads gives dequeueReusableCell a class for "row" by the time rows
    // are requested.
    void viewDidLoad() override { tableView()->registerCellClass<TableViewCell>("row"); }
    std::size_t numberOfRows(TableView&, std::size_t) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath) override {
        return table.dequeueReusableCell("row");
    }
    void didSelectRow(TableView&, IndexPath ip) override { tapped.push_back(ip); }
};

using ListControllerTest = UiTest;

TEST_F(ListControllerTest, TheScreenServesItsTableAndClearsTheSelectionWhenItAppears) {
    auto screen = std::make_shared<Rows>();
    window->setRootViewController(screen);
    // Laying out the window makes the table load its rows.
    window->layoutIfNeeded();
    auto table = screen->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dataSource(), std::dynamic_pointer_cast<TableViewDataSource>(screen));
    EXPECT_EQ(table->numberOfRows(0), 3u);

    // tapRow selects the row: the delegate records it, and the table keeps it as selected.
    ASSERT_TRUE(ScrollDriver::tapRow(*table, {0, 1}));
    EXPECT_EQ(screen->tapped, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    // Disappearing and appearing again, both without animation, is what clears the selection.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

class Shop : public CollectionViewController {
public:
    // The layout comes from a static function because it is needed by the base constructor, which
    // runs before any member of Shop exists.
    Shop() : CollectionViewController(layout()) {}
    std::vector<IndexPath> tapped;

    static CollectionViewFlowLayout layout() {
        CollectionViewFlowLayout l;
        l.itemSize = {150, 200};
        return l;
    }
    void viewDidLoad() override { collectionView()->registerCellClass<CollectionViewCell>("product"); }
    std::size_t numberOfItems(CollectionView&, std::size_t) override { return 4; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath) override {
        return view.dequeueReusableCell("product");
    }
    void didSelectItem(CollectionView&, IndexPath ip) override { tapped.push_back(ip); }
};

TEST_F(ListControllerTest, ACollectionScreenServesItsItems) {
    auto screen = std::make_shared<Shop>();
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    auto view = screen->collectionView();
    ASSERT_TRUE(view);
    // The flow layout passed in keeps its item size.
    EXPECT_EQ(view->layout().itemSize, (Size{150, 200}));
    ASSERT_TRUE(view->cellForItem({0, 2}));
    // Tapping the laid-out cell for item 2 selects it through the collection view's delegate.
    ASSERT_TRUE(InputDriver::tap(*view->cellForItem({0, 2})));
    EXPECT_EQ(screen->tapped, (std::vector<IndexPath>{{0, 2}}));
}

} // namespace
} // namespace ui::testing
