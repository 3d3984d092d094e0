/*
 * Exercises alert views and action sheets on the test window that UiTest provides, using AlertLog
 * as the delegate that records each click and dismissal. The tests pin button indexing: cancel
 * first, the others after it, and in sheets the destructive button right after cancel. They also
 * cover the layout of long texts, the screen keeping a shown alert alive until it goes, the
 * stacking of alerts, and the blocking of touches below. Finally they separate a user press, which
 * reports a click and then a dismissal, from a dismissal from code, which reports only the
 * dismissal.
 */
#include "UiTest.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewInspector.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class AlertLog : public AlertViewDelegate {
public:
    std::vector<std::string> calls;
    void alertViewClickedButton(AlertView& alert, std::int64_t index) override {
        // Looks the title up again by index and writes ? when the index has no title, so the log
        // shows which button the index maps to.
        calls.push_back("clicked " + std::to_string(index) + " " + alert.buttonTitleAtIndex(index).value_or("?"));
    }
    void alertViewDidDismiss(AlertView&, std::int64_t index) override {
        calls.push_back("dismissed " + std::to_string(index));
    }
};

class AlertViewTest : public UiTest {
protected:
    // A fresh log for each test, so the expected call lists start empty.
    std::shared_ptr<AlertLog> log = std::make_shared<AlertLog>();
};

TEST_F(AlertViewTest, TheCancelButtonIsIndexZeroAndTheOthersFollow) {
    auto alert = std::make_shared<AlertView>("Update", "A new version", log, "Later",
                                             std::vector<std::string>{"Now", "Never"});
    // Later is 0, Now and Never are 1 and 2, so the added title gets 3.
    EXPECT_EQ(alert->addButtonWithTitle("Remind me"), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    for (std::int64_t i = 0; i < 4; ++i) EXPECT_EQ(alert->buttonAtIndex(i)->currentTitle(), alert->buttonTitleAtIndex(i));

    auto noCancel = std::make_shared<AlertView>("t", std::nullopt, log, std::nullopt, std::vector<std::string>{"A"});
    // Without a cancel title the cancel index is -1, and the first other title takes index 0.
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->buttonTitleAtIndex(0), "A");
}

// Long titles and messages wrap inside the box and show whole; the buttons
// come below them.
TEST_F(AlertViewTest, LongTitlesAndMessagesShowWhole) {
    struct Case {
        std::optional<std::string> title, message;
    } cases[] = {
        {"手势密码已连续输错5次，请重新登录", std::nullopt},
        {std::nullopt, "您尚未完成实名认证，认证后才能充值，是否立即认证？"},
        {"提示", "单笔充值金额不能超过1000000元，请分多次充值，每次充值后可用余额即时更新"},
    };
    for (const Case& c : cases) {
        auto alert = std::make_shared<AlertView>(c.title, c.message, log, "确定");
        alert->show();
        alert->layoutIfNeeded();
        // No label on the alert may have its text cut off.
        EXPECT_EQ(ViewInspector::cutTexts(*alert), std::vector<std::string>{});
        double textBottom = 0;
        for (const auto& text : {c.title.value_or(""), c.message.value_or("")}) {
            if (text.empty()) continue;
            auto label = ViewInspector::findText(*alert, text);
            ASSERT_TRUE(label);
            // This is the height the label's text needs at its own width; it must fit within the
            // bounds, with 0.5 allowed for rounding.
            const double lines = static_cast<Label&>(*label).layoutFor(label->bounds().size.width).size.height;
            EXPECT_LE(lines, label->bounds().size.height + 0.5) << text;
            // Bottom of the lowest text, converted into the same space as the button frame checked
            // below.
            textBottom = std::max(textBottom, label->convertRectTo(label->bounds(), nullptr).maxY());
        }
        const auto button = alert->buttonAtIndex(0);
        EXPECT_GE(button->convertRectTo(button->bounds(), nullptr).minY(), textBottom);
        // Dismissed without animation, so the next case starts with no alert showing.
        alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(AlertViewTest, PressingAButtonTellsTheDelegateAndDismisses) {
    auto alert = std::make_shared<AlertView>("Title", "Message", log, "Cancel", std::vector<std::string>{"OK"});
    std::weak_ptr<AlertView> weak = alert;
    alert->show();
    // Dropping the last local reference checks that showing keeps the alert alive; weak expires
    // only once the alert is dismissed.
    alert.reset(); // the screen keeps it while it shows
    ASSERT_TRUE(ViewInspector::currentAlert());
    EXPECT_EQ(ViewInspector::screenTexts(), (std::vector<std::string>{"Title", "Message", "Cancel", "OK"}));

    // Index 1 is OK, the first title after Cancel.
    EXPECT_TRUE(InputDriver::pressAlertButton(1));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked 1 OK", "dismissed 1"}));
    EXPECT_FALSE(ViewInspector::currentAlert());
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Application::shared().keyWindow(), window) << "the key window comes back";
    // With no alert left, there is nothing to press and the call reports false.
    EXPECT_FALSE(InputDriver::pressAlertButton(0));
}

TEST_F(AlertViewTest, DismissingFromCodeIsNoPress) {
    auto alert = std::make_shared<AlertView>("Title", std::nullopt, log, "Cancel");
    alert->show();
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    // Only the dismissal is reported; a dismissal from code brings no click callback.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"dismissed 0"}));
    EXPECT_FALSE(alert->isVisible());
}

// Every alert and sheet goes at once, none pressed, and a tap where a
// button was reaches the screen below.
TEST_F(AlertViewTest, DismissAllPressesNothing) {
    auto below = std::make_shared<Button>(Rect{0, 0, 375, 667});
    int presses = 0;
    below->addAction(controlEventTouchUpInside, [&](Control&) { ++presses; });
    window->addSubview(below);
    auto alert = std::make_shared<AlertView>("Exchange?", std::nullopt, log, "Cancel", std::vector<std::string>{"OK"});
    auto sheet = std::make_shared<ActionSheet>(std::nullopt, log, "Cancel", "Undo");
    alert->show();
    sheet->showInView(*window);
    sheet->layoutIfNeeded();
    // Taken before dismissAll, while the Undo button still has a frame on screen.
    const Point undo = InputDriver::toScreen(*sheet->buttonAtIndex(1), {10, 10});

    AlertView::dismissAll();
    // Both the alert and the sheet report their cancel index, 0, and neither reports a click.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"dismissed 0", "dismissed 0"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    InputDriver::tapScreen(undo);
    // The tap reaches the full-screen button below, and no delegate call follows it.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(log->calls.size(), 2u);
}

TEST_F(AlertViewTest, ANewerAlertCoversAnOlderOneUntilItGoes) {
    auto first = std::make_shared<AlertView>("first", std::nullopt, log, "A");
    auto second = std::make_shared<AlertView>("second", std::nullopt, log, "B");
    first->show();
    second->show();
    EXPECT_EQ(ViewInspector::currentAlert(), second);
    EXPECT_EQ(ViewInspector::screenTexts(), (std::vector<std::string>{"second", "B"}));
    // Presses B on the newer alert; the older alert then shows again with its own texts.
    InputDriver::pressAlertButton(0);
    EXPECT_EQ(ViewInspector::currentAlert(), first);
    EXPECT_EQ(ViewInspector::screenTexts(), (std::vector<std::string>{"first", "A"}));
}

TEST_F(AlertViewTest, AnAlertTakesTheTouchesAwayFromTheScreenBelow) {
    auto below = std::make_shared<Button>(Rect{0, 0, 375, 667});
    int presses = 0;
    below->addAction(controlEventTouchUpInside, [&](Control&) { ++presses; });
    window->addSubview(below);
    auto alert = std::make_shared<AlertView>("t", std::nullopt, log, "OK");
    alert->show();
    // The point lies inside the button below, yet the alert takes the tap and stays visible.
    InputDriver::tapScreen({10, 10});
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(alert->isVisible());
}

TEST_F(AlertViewTest, AnActionSheetPutsCancelFirstThenDestructiveThenTheOthers) {
    auto sheet = std::make_shared<ActionSheet>(std::nullopt, log, "Cancel", "Undo", std::vector<std::string>{"More"});
    EXPECT_EQ(sheet->cancelButtonIndex(), 0);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 1);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "More");
    sheet->showInView(*window);
    EXPECT_TRUE(InputDriver::pressAlertButton(1));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked 1 Undo", "dismissed 1"}));

    auto plain = std::make_shared<ActionSheet>(std::nullopt, log, "Don't use", std::nullopt,
                                               std::vector<std::string>{"Red envelope A", "Red envelope B"});
    EXPECT_EQ(plain->destructiveButtonIndex(), -1);
    // With no destructive title, the others start at 1, so B sits at 2.
    EXPECT_EQ(plain->buttonTitleAtIndex(2), "Red envelope B");
}

} // namespace
} // namespace ui
