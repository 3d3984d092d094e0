/*
 * Tests the flow layout's column and spacing arithmetic on its own, then a CollectionView fed by
 * Goods: which items get made as it scrolls, tap selection, and pull to refresh. Goods records
 * each index path it is asked for and each selection. It also counts requests for the extra item
 * at index `count`, which stands for the next page. The fixture builds a 320x500 view with 150x200
 * items and 10-point line spacing, so rows start 210 points apart.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace ui::testing {
namespace {

TEST(CollectionViewFlowLayoutTest, ColumnsFollowTheWidth) {
    struct Case {
        double width;
        std::size_t columns;
        double spacing;
    } cases[] = {
        {320, 2, 10},   // 2 x 145 + 10 fills the 300 between the insets
        {480, 3, 12.5}, // 3 x 145 + 2 x 10 = 455 <= 460; the rest spreads the row
        {150, 1, 0},   // narrower than one item: still one, centred
    };
    CollectionViewFlowLayout layout;
    layout.itemSize = {145, 200};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 8;
    layout.sectionInset = {5, 10, 5, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(layout.columns(c.width), c.columns);
        EXPECT_DOUBLE_EQ(layout.interitemSpacing(c.width), c.spacing);
    }
    // Item 3 is the second column of the second row at width 320. Its x is 10 inset + 145 + 10
    // spacing = 165, and its y is 5 inset + 200 + 8 line spacing = 213.
    EXPECT_EQ(layout.frameForItem(3, 320, 0), (Rect{10 + 145 + 10, 5 + 208, 145, 200}));
    // At width 150 the single 145-wide column is centred: (150 - 145) / 2 = 2.5.
    EXPECT_EQ(layout.frameForItem(0, 150, 0).minX(), 2.5);
    // Three items in two columns take two rows.
    EXPECT_EQ(layout.sectionHeight(3, 320), 5 + 200 + 8 + 200 + 5);
    // An empty section has no height, not even its insets.
    EXPECT_EQ(layout.sectionHeight(0, 320), 0);
}

// Goods two a row with an extra item that asks the next page, as the
// points shop has them.
class Goods : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::size_t count = 0;
    bool hasMore = false;
    int nextPageAsked = 0;
    std::vector<IndexPath> produced;
    std::vector<IndexPath> selected;

    // When hasMore is set, one item past `count` is added for the next page.
    std::size_t numberOfItems(CollectionView&, std::size_t) override { return count + (hasMore ? 1 : 0); }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath ip) override {
        produced.push_back(ip);
        // Any item at or past `count` is the extra one, so producing it counts as a next-page
        // request.
        if (ip.item() >= count) ++nextPageAsked;
        return view.dequeueReusableCell("product");
    }
    void didSelectItem(CollectionView&, IndexPath ip) override { selected.push_back(ip); }
};

class CollectionViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CollectionViewFlowLayout layout;
        layout.itemSize = {150, 200};
        layout.minimumLineSpacing = 10;
        layout.sectionInset = {0, 5, 0, 5};
        view = std::make_shared<CollectionView>(Rect{0, 0, 320, 500}, layout);
        view->registerCellClass<CollectionViewCell>("product");
        view->setDataSource(goods);
        view->setDelegate(goods);
        window->addSubview(view);
    }

    std::shared_ptr<Goods> goods = std::make_shared<Goods>();
    std::shared_ptr<CollectionView> view;
    // Counts cells built by the factory registered mid-test.
    int made = 0;
};

TEST_F(CollectionViewTest, MakesTheItemsInViewAndTheNextOnesWhenScrolled) {
    goods->count = 20;
    goods->hasMore = true;
    window->layoutIfNeeded();
    EXPECT_EQ(goods->produced.size(), 6u); // rows at 0, 210 and 420 show in 500 points
    EXPECT_EQ(goods->nextPageAsked, 0);
    // The counting factory is registered after the first layout, so only cells built from now on
    // add to `made`.
    view->registerCell("product", [this] {
        ++made;
        return std::make_shared<CollectionViewCell>("product");
    });

    // Items 0 to 20 fill 11 rows ending at 11 x 210 = 2310. Scrolling by 2310 - 500 brings row 10,
    // which holds the extra item 20, to the bottom of the view.
    ScrollDriver::scrollBy(*view, {0, 11 * 210 - 500}); // down to the extra item's row
    EXPECT_EQ(goods->nextPageAsked, 1);
    // Item 0 has scrolled far out of view and has no cell.
    EXPECT_FALSE(view->cellForItem({0, 0}));
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 5u); // items 16 to 20
    EXPECT_EQ(made, 0) << "the cells that left came back for the new items";
}

TEST_F(CollectionViewTest, ATapSelectsAnItem) {
    goods->count = 4;
    window->layoutIfNeeded();
    // The tap goes to item 3's cell and must come back as a selection reported to the delegate and
    // kept by the view.
    ASSERT_TRUE(InputDriver::tap(*view->cellForItem({0, 3})));
    EXPECT_EQ(goods->selected, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_TRUE(view->cellForItem({0, 3})->isSelected());
    EXPECT_EQ(view->selectedItem(), (IndexPath{0, 3}));
}

TEST_F(CollectionViewTest, AShortListThatAlwaysBouncesCanBePulledToRefresh) {
    goods->count = 1;
    int pulls = 0;
    view->setRefreshHeader(std::make_shared<RefreshHeader>([&] { ++pulls; }));
    window->layoutIfNeeded();
    ScrollDriver::drag(*view, {0, 80});
    EXPECT_EQ(pulls, 0) << "content shorter than the view does not move";
    // With always-bounce on, the same 80-point drag moves the short content, and the header calls
    // its action once.
    view->setAlwaysBounceVertical(true);
    ScrollDriver::drag(*view, {0, 80});
    EXPECT_EQ(pulls, 1);
}

} // namespace
} // namespace ui::testing
