/*
 * Tests a one-column picker fed by a stub that is both its data source and delegate, checking
 * selection from code and from input, clamping on reload, and which selections the delegate hears.
 * Selecting through selectRow stays silent, while pick, drags, taps on another row and turns
 * report the new row, which Items records in picked.
 */
#include "platform/ui/InputDriver.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewInspector.h"
#include "tests/platform/ui/UiTest.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::testing {
namespace {

// One column of titled rows, as the picker sheet has it.
class Items : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::vector<std::string> titles{"全部", "充值", "提现", "投资"};
    // Rows the delegate was told of, in order.
    std::vector<std::size_t> picked;

    std::size_t numberOfComponents(PickerView&) override { return 1; }
    std::size_t numberOfRows(PickerView&, std::size_t) override { return titles.size(); }
    std::optional<std::string> titleForRow(PickerView&, std::size_t row, std::size_t) override { return titles[row]; }
    std::optional<double> rowHeight(PickerView&, std::size_t) override { return 44; }
    void didSelectRow(PickerView&, std::size_t row, std::size_t) override { picked.push_back(row); }
};

class PickerViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        picker = std::make_shared<PickerView>(Rect{0, 0, 320, 216});
        picker->setDataSource(items);
        picker->setDelegate(items);
        window->addSubview(picker);
    }
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<PickerView> picker;
};

TEST_F(PickerViewTest, SelectsRowsFromCodeQuietlyAndFromAPersonAloud) {
    EXPECT_EQ(picker->selectedRow(0), 0);
    EXPECT_EQ(picker->rowHeight(0), 44);
    // Selecting from code moves the choice without telling the delegate.
    picker->selectRow(2, 0, true);
    EXPECT_EQ(picker->selectedRow(0), 2);
    EXPECT_TRUE(items->picked.empty());
    EXPECT_EQ(ViewInspector::visibleTexts(*picker), (std::vector<std::string>{"提现"}));

    EXPECT_TRUE(picker->pick(3, 0));
    // Row 4 is past the four rows, so pick refuses it and nothing is recorded.
    EXPECT_FALSE(picker->pick(4, 0));
    EXPECT_EQ(items->picked, (std::vector<std::size_t>{3}));
    EXPECT_EQ(picker->selectedRow(0), 3);
}

TEST_F(PickerViewTest, ReloadKeepsTheChoiceInsideTheRows) {
    picker->selectRow(3, 0, false);
    items->titles = {"近一周", "近一月"};
    picker->reloadAllComponents();
    // The old choice, 3, lies past the two new rows and is clamped to the last, 1.
    EXPECT_EQ(picker->selectedRow(0), 1);
    items->titles.clear();
    picker->reloadComponent(0);
    EXPECT_EQ(picker->numberOfRows(0), 0u);
    // With no rows the choice is -1, and selecting row 0 afterwards is ignored.
    EXPECT_EQ(picker->selectedRow(0), -1);
    picker->selectRow(0, 0, false);
    EXPECT_EQ(picker->selectedRow(0), -1);
}

TEST_F(PickerViewTest, APersonTurnsTheColumnByDraggingTappingAndStepping) {
    // 216 high, rows of 44: the chosen row lies from 86 to 130, its
    // neighbours above and below.
    struct Step {
        const char* what;
        std::function<bool()> act;
        std::int64_t row;
    };
    // Worked numbers: the middle row is 108 ± 22. The first drag moves 88 up, two rows of 44, to
    // row 2; y 140 falls in 130 to 174, the row below; the second drag is pulled past the top and
    // held at 0; y 108 hits the chosen row, which is not reported again.
    const Step steps[] = {
        {"a drag up by two rows", [&] { InputDriver::drag(*picker, {{160, 150}, {160, 120}, {160, 62}}); return true; }, 2},
        {"a tap on the row below", [&] { return InputDriver::tapAt(*picker, {160, 140}); }, 3},
        {"a drag down past the first row", [&] { InputDriver::drag(*picker, {{160, 20}, {160, 120}, {160, 210}}); return true; }, 0},
        {"a tap on the chosen row", [&] { return InputDriver::tapAt(*picker, {160, 108}); }, 0},
        {"a step down", [&] { return picker->turn(1, 0); }, 1},
        {"two steps up, held to the first", [&] { picker->turn(-2, 0); return true; }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.act());
        EXPECT_EQ(picker->selectedRow(0), step.row);
        EXPECT_EQ(ViewInspector::visibleTexts(*picker), (std::vector<std::string>{items->titles[step.row]}));
    }
    EXPECT_FALSE(picker->turn(-1, 0)) << "nothing above the first row";
    // The tap on the already chosen row adds nothing, so six steps give five entries.
    EXPECT_EQ(items->picked, (std::vector<std::size_t>{2, 3, 0, 1, 0})) << "each row let go on is told";
}

} // namespace
} // namespace ui::testing
