/*
 * Tests the picker controller, which presents a container sheet from a screen, lists its items in
 * one component, and tells its delegate of a confirmed row or a cancel. The fixture makes the
 * screen the window's root so the sheet can be presented over it. show and tap both advance by the
 * sheet's animation, so presenting or dismissing has finished before the checks. Outcomes records
 * the delegate's calls as strings. Later tests release the delegate or the controller, or refuse a
 * second showing, to show that the sheet's buttons still work and it still closes.
 */
#include "ViewsTest.h"

#include "shell/views/QVPickerContainerViewController.h"
#include "shell/views/QVPickerController.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

namespace {

class Outcomes : public QVPickerControllerDelegate {
public:
    std::vector<std::string> heard;
    void pickerController(QVPickerController&, std::int64_t index) override {
        heard.push_back("selected " + std::to_string(index));
    }
    void pickerControllerDidCancel(QVPickerController&) override { heard.push_back("cancelled"); }
};

// A screen at the window's root and a picker of four record types.
class PickerTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        window->setRootViewController(screen);
        picker->setItems({"全部", "充值", "提现", "投资"});
        picker->setDelegate(outcomes);
    }

    // Shows the sheet and lets it slide in.
    QVPickerContainerViewController& show(std::optional<std::string> item) {
        // The item chooses the row the sheet starts on.
        picker->showWithViewController(screen, std::move(item), true);
        advance(QVPickerContainerViewController::animationDuration);
        return *picker->containerViewController();
    }
    // Taps a button of the sheet and lets it slide out.
    void tap(const ui::Button& button) {
        ASSERT_TRUE(ui::InputDriver::tap(button));
        advance(QVPickerContainerViewController::animationDuration);
    }

    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<QVPickerController> picker = QVPickerController::pickerController();
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

TEST_F(PickerTest, TheSheetSlidesUpOverADimmedScreenThatTakesNoTouches) {
    auto& sheet = show(std::nullopt);
    EXPECT_EQ(screen->presentedViewController().get(), &sheet);
    const double h = 667;
    // The 44-high OK button sits right above the 216-high picker at the bottom of the 667-high
    // screen.
    EXPECT_EQ(sheet.okButton()->frame(), (ui::Rect{0, h - 216 - 44, 375, 44}));
    EXPECT_EQ(sheet.okButton()->currentTitle(), "确定");
    EXPECT_EQ(sheet.pickerView()->frame(), (ui::Rect{0, h - 216, 375, 216}));
    EXPECT_EQ(sheet.view()->backgroundColor(), ui::Color::white(0.5, 0.5));
    // The screen below takes no touches while the sheet is up, and takes them again once the sheet
    // has gone.
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    auto& rows = *sheet.pickerView();
    EXPECT_EQ(rows.numberOfRows(0), 4u);
    EXPECT_EQ(rows.title(2, 0), "提现");
    EXPECT_EQ(rows.rowHeight(0), 44);

    tap(*sheet.okButton());
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(PickerTest, TheConfirmedRowReachesTheDelegate) {
    struct Case {
        std::optional<std::string> item;
        std::optional<std::size_t> pick; // a row the user turns to
        std::int64_t confirmed;
    };
    const Case cases[] = {
        {"提现", std::nullopt, 2},       // the given item's row
        {"转让", std::nullopt, 0},       // an item not in the list: the first row
        {std::nullopt, std::nullopt, 0}, // the last confirmed row
        {"提现", 3, 3},                  // what the user turned to
        {std::nullopt, std::nullopt, 3},
    };
    // The cases run in order and depend on each other: without an item, the sheet starts on the
    // last confirmed row, so the last case confirms the 3 from the one before.
    for (const Case& c : cases) {
        outcomes->heard.clear();
        auto& sheet = show(c.item);
        if (c.pick) {
            // pick turns component 0 to a row as the user would.
            ASSERT_TRUE(sheet.pickerView()->pick(*c.pick, 0));
        }
        tap(*sheet.okButton());
        EXPECT_EQ(outcomes->heard, std::vector<std::string>{"selected " + std::to_string(c.confirmed)})
            << c.item.value_or("no item");
        EXPECT_EQ(picker->selectedIndex(), c.confirmed);
        EXPECT_FALSE(screen->presentedViewController());
    }
}

TEST_F(PickerTest, ATapBesideTheSheetCancelsAndKeepsTheChoice) {
    auto& sheet = show("投资");
    ASSERT_TRUE(sheet.pickerView()->pick(1, 0));
    // tapScreen returns the view it hit; the point at y 100 lies above the sheet, on its
    // background button.
    ASSERT_EQ(ui::InputDriver::tapScreen({100, 100}), sheet.backgroundButton());
    advance(QVPickerContainerViewController::animationDuration);
    EXPECT_EQ(outcomes->heard, std::vector<std::string>{"cancelled"});
    // A cancel keeps the earlier choice; nothing was confirmed since the items were set, so it is
    // still 0.
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(PickerTest, ADelegateThatListensToNothingOrHasGoneHearsNothingAndTheSheetStillCloses) {
    // A base delegate that overrides nothing.
    auto silent = std::make_shared<QVPickerControllerDelegate>();
    picker->setDelegate(silent);
    tap(*show(std::nullopt).okButton());
    EXPECT_FALSE(screen->presentedViewController());

    picker->setDelegate(outcomes);
    auto& sheet = show(std::nullopt);
    // Once the test's only reference is released, the cancel tap reaches no one and still closes
    // the sheet.
    outcomes.reset();
    tap(*sheet.backgroundButton());
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(PickerTest, ASheetWhosePickerControllerHasGoneClosesOnATap) {
    auto& sheet = show(std::nullopt);
    // The test holds the OK button so it can still tap it after the controller has been released.
    auto ok = sheet.okButton();
    picker.reset();
    tap(*ok);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(outcomes->heard.empty());
}

// A showing the screen refuses, as it presents the sheet already, leaves
// that sheet's buttons working: the row turned to is confirmed and it goes.
TEST_F(PickerTest, AShowingRefusedOverTheSheetLeavesItsButtonsWorking) {
    auto& sheet = show(std::nullopt);
    picker->showWithViewController(screen, "投资", true);
    advance(QVPickerContainerViewController::animationDuration);
    ASSERT_EQ(screen->presentedViewController().get(), &sheet);
    ASSERT_TRUE(sheet.pickerView()->pick(2, 0));
    tap(*sheet.okButton());
    EXPECT_EQ(outcomes->heard, std::vector<std::string>{"selected 2"});
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(PickerTest, AnEmptyListHasNoRowsAndNoChoice) {
    picker->setItems({});
    // With no items, the choice is notFound. Setting items while the sheet is on screen refreshes
    // its rows and makes row 0 the choice.
    EXPECT_EQ(picker->selectedIndex(), QVPickerController::notFound);
    auto& sheet = show(std::nullopt);
    EXPECT_EQ(sheet.pickerView()->numberOfRows(0), 0u);
    picker->setItems({"全部"});
    EXPECT_EQ(sheet.pickerView()->numberOfRows(0), 1u) << "new items reach the sheet on screen";
    EXPECT_EQ(picker->selectedIndex(), 0);
}

// With or without its slide (the presenter dismissing everything at once),
// the screen below takes touches again.
TEST_F(PickerTest, DismissingInCodeTellsTheDelegateNothing) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        show(std::nullopt);
        // Either the picker dismisses with its slide, or the presenter dismisses at once without
        // one.
        if (animated) picker->dismissWithAnimated(true);
        else screen->dismissViewController(false);
        advance(QVPickerContainerViewController::animationDuration);
        EXPECT_FALSE(screen->presentedViewController());
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        EXPECT_TRUE(outcomes->heard.empty());
    }
}

} // namespace
