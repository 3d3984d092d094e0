/*
 * Tests EmptyViewSlot, which builds a placeholder view from a factory and adds it to, or removes
 * it from, a parent. A list source decides on every row count whether to show it. The test checks
 * the placeholder's frame and parent, and that the factory ran once across show, hide and show
 * again.
 */
#include "platform/ui/EmptyViewSlot.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/TableTestSupport.h"

namespace ui::testing {
namespace {

// A list that shows its placeholder whenever it counts no rows, as the
// app's lists do from their row count.
class EmptyAwareList : public ListSource {
public:
    // made counts how often the factory builds a view.
    EmptyViewSlot slot{[this] {
        ++made;
        return std::make_shared<View>();
    }};
    int made = 0;

    std::size_t numberOfRows(TableView& table, std::size_t section) override {
        const std::size_t rows = ListSource::numberOfRows(table, section);
        // The placeholder sits below a 35-point strip and fills the rest of the table; bounds of
        // 320 by 440 give {0, 35, 320, 440 − 35 = 405}.
        if (rows < 1)
            slot.show(table, {0, 35, table.bounds().size.width, table.bounds().size.height - 35});
        else
            slot.hide();
        return rows;
    }
};

using EmptyViewSlotTest = TableTest;

TEST_F(EmptyViewSlotTest, ShowsTheOnePlaceholderWhileTheListIsEmpty) {
    auto list = std::make_shared<EmptyAwareList>();
    table->setDataSource(list);
    table->setDelegate(list);
    layOut();
    ASSERT_TRUE(list->slot.isShown());
    EXPECT_EQ(list->slot.view()->frame(), (Rect{0, 35, 320, 405}));
    EXPECT_EQ(list->slot.view()->superview(), table.get());

    list->items = ListSource::numbered(2);
    table->reloadData();
    EXPECT_FALSE(list->slot.isShown());

    list->items.clear();
    table->reloadData();
    EXPECT_TRUE(list->slot.isShown());
    // Showing again after a hide reuses the first view rather than calling the factory a second
    // time.
    EXPECT_EQ(list->made, 1);
}

TEST(EmptyViewSlotPlainTest, WithoutAFactoryThereIsNothingToShow) {
    EmptyViewSlot slot;
    auto parent = std::make_shared<View>();
    // With no factory there is no view to add, so show leaves the slot not shown and the parent
    // empty.
    slot.show(*parent, {0, 0, 10, 10});
    EXPECT_FALSE(slot.isShown());
    EXPECT_TRUE(parent->subviews().empty());
}

} // namespace
} // namespace ui::testing
