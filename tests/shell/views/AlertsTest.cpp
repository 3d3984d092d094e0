/*
 * Tests the alert wrapper, the rules dialog and the HUD helper on the test window. AlertTest's
 * show records each tap's index and view through the alert's block. That lets a test check both
 * which button was pressed and that the block ran for the view shown, and compare pressing with
 * backgrounding or dismissing in code. RulesDialogTest builds a dialog around a 280 x 240 content
 * view and finds its buttons among the dialog box's subviews. Showing, closing and keyboard moves
 * all animate, so the tests advance by the animation duration before they check frames or
 * superviews.
 */
#include "ViewsTest.h"

#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"
#include "shell/views/QVHudHelper.h"
#include "shell/views/QVRulesAlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewInspector.h"

#include <string>
#include <vector>

namespace {

using ui::InputDriver;
using ui::ViewInspector;

class AlertTest : public ViewsTest {
protected:
    // The title and message are fixed. The block stores the index and the view's address, and the
    // address is used only for comparison while the view is alive.
    std::shared_ptr<QVAlertView> show(std::optional<std::string> cancel, std::vector<std::string> others) {
        return QVAlert::showWithTitle(
            "标题", "内容",
            [this](QVAlertView& view, std::int64_t index) {
                taps.push_back(index);
                tappedViews.push_back(&view);
            },
            std::move(cancel), std::move(others));
    }

    std::vector<std::int64_t> taps;
    std::vector<QVAlertView*> tappedViews;
};

TEST_F(AlertTest, TheBlockGetsTheTappedIndexWithTheCancelButtonFirst) {
    struct Case {
        std::optional<std::string> cancel;
        std::int64_t press;
        std::string title;
    };
    // With a cancel title, index 0 is the cancel button and the other titles follow from 1;
    // without one, the other titles start at 0.
    const Case cases[] = {
        {"取消", 0, "取消"}, {"取消", 1, "是"}, {"取消", 2, "否"}, {std::nullopt, 0, "是"}, {std::nullopt, 1, "否"},
    };
    for (const Case& c : cases) {
        taps.clear();
        tappedViews.clear();
        auto view = show(c.cancel, {"是", "否"});
        ASSERT_EQ(ViewInspector::currentAlert(), view);
        EXPECT_EQ(view->buttonTitleAtIndex(c.press), c.title);
        // The assertion stops the case if the press finds no button.
        ASSERT_TRUE(InputDriver::pressAlertButton(c.press));
        EXPECT_EQ(taps, std::vector<std::int64_t>{c.press}) << c.title;
        EXPECT_EQ(tappedViews, std::vector<QVAlertView*>{view.get()});
        // The QVAlert behind the view still names this view as its current alert after the tap.
        EXPECT_EQ(view->alert()->currentAlert(), view);
        EXPECT_FALSE(ViewInspector::currentAlert()) << "a tap closes the alert";
    }
}

TEST_F(AlertTest, GoingToTheBackgroundOrADismissInCodeCallsNoBlock) {
    auto first = show("取消", {"确定"});
    // Only a weak pointer is kept, so its expiry after backgrounding shows that nothing else holds
    // the alert or its delegate.
    std::weak_ptr<QVAlertView> weak = first;
    first.reset();
    // Backgrounding closes the alert without calling the block; taps is checked for emptiness at
    // the end.
    ui::Application::shared().moveToBackground();
    EXPECT_FALSE(ViewInspector::currentAlert());
    EXPECT_TRUE(weak.expired()) << "the alert and its delegate are released";
    // Returning to the foreground does not bring the alert back.
    ui::Application::shared().returnToForeground();
    EXPECT_FALSE(ViewInspector::currentAlert());

    auto second = show("取消", {"确定"});
    // Dismissing in code, even with a button index, calls no block.
    second->dismissWithClickedButtonIndex(1, true);
    EXPECT_FALSE(ViewInspector::currentAlert());
    EXPECT_TRUE(taps.empty());
}

TEST_F(AlertTest, AnAlertWithoutABlockJustCloses) {
    // The block is empty and there is only one title; pressing index 0 just closes the alert.
    auto view = QVAlert::showWithTitle("标题", std::nullopt, {}, "好");
    EXPECT_TRUE(InputDriver::pressAlertButton(0));
    EXPECT_FALSE(ViewInspector::currentAlert());
}

// A rules dialog with a content view of 280 x 240 on the 375 x 667 screen.
class RulesDialogTest : public ViewsTest {
protected:
    std::shared_ptr<QVRulesAlertView> make(std::vector<std::string> titles) {
        auto dialog = QVRulesAlertView::create();
        dialog->setContainerView(std::make_shared<ui::View>(ui::Rect{0, 0, 280, 240}));
        dialog->setButtonTitles(std::move(titles));
        return dialog;
    }
    static std::vector<std::shared_ptr<ui::Button>> buttons(const QVRulesAlertView& dialog) {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (const auto& child : dialog.dialogView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) found.push_back(button);
        return found;
    }
};

TEST_F(RulesDialogTest, TheBoxHoldsTheContentAndARowOfButtonsCentredOnTheScreen) {
    struct Case {
        std::vector<std::string> titles;
        ui::Rect box;
        std::vector<ui::Rect> buttons;
    };
    // Centres the 280-wide box on the 375-wide screen: x = 47.5.
    const double x = (375 - 280) / 2.0;
    // With buttons, the box adds a 1-point line and a 40-point row: 240 + 1 + 40 = 281, so y =
    // (667 - 281) / 2 = 193. The buttons split the 280 width equally at y 241, so two buttons are
    // 140 wide each. With no titles, the box holds only the 240-high content.
    const Case cases[] = {
        {{"确定"}, {x, (667 - 281) / 2.0, 280, 281}, {{0, 241, 280, 40}}},
        {{"取消", "确定"}, {x, (667 - 281) / 2.0, 280, 281}, {{0, 241, 140, 40}, {140, 241, 140, 40}}},
        {{}, {x, (667 - 240) / 2.0, 280, 240}, {}},
    };
    for (const Case& c : cases) {
        auto dialog = make(c.titles);
        dialog->show();
        EXPECT_EQ(dialog->superview(), window.get());
        // The dialog itself covers the whole screen as a backdrop of white level 0 at alpha 0.4,
        // and the box sits inside it.
        EXPECT_EQ(dialog->frame(), ui::Screen::main().bounds());
        advance(QVRulesAlertView::animationDuration);
        EXPECT_EQ(dialog->dialogView()->frame(), c.box);
        EXPECT_EQ(dialog->backgroundColor(), ui::Color::white(0, 0.4));
        const auto found = buttons(*dialog);
        ASSERT_EQ(found.size(), c.buttons.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->frame(), c.buttons[i]);
            // The buttons appear in title order.
            EXPECT_EQ(found[i]->currentTitle(), c.titles[i]);
        }
        // The separator line lies right above the buttons and is as high as
        // there are buttons.
        const auto& line = dialog->dialogView()->subviews().front();
        EXPECT_EQ(line->frame(), (ui::Rect{0, 240, 280, c.titles.empty() ? 0.0 : 1.0}));
        dialog->close();
        advance(QVRulesAlertView::animationDuration);
        // Closing takes the dialog off the window only after its animation.
        EXPECT_EQ(dialog->superview(), nullptr);
    }
}

TEST_F(RulesDialogTest, ByDefaultEveryButtonClosesTheDialog) {
    auto dialog = make({"取消", "确定"});
    dialog->show();
    advance(QVRulesAlertView::animationDuration);
    // With no delegate set, tapping the second title's button closes the dialog.
    ASSERT_TRUE(InputDriver::tap(*buttons(*dialog)[1]));
    EXPECT_EQ(dialog->superview(), window.get()) << "closing animates first";
    advance(QVRulesAlertView::animationDuration);
    EXPECT_EQ(dialog->superview(), nullptr);
    // Once closed, the dialog also has no subviews left.
    EXPECT_TRUE(dialog->subviews().empty());
}

// Writes into a vector owned by the test, so calls must be set before any tap.
class Recorder : public QVRulesAlertViewDelegate {
public:
    std::vector<std::string>* calls = nullptr;
    void alertViewButtonTouchUpInside(QVRulesAlertView&, std::int64_t index) override {
        calls->push_back("delegate " + std::to_string(index));
    }
};

TEST_F(RulesDialogTest, AnotherDelegateKeepsItOpenAndTheBlockRunsAfterIt) {
    std::vector<std::string> calls;
    auto delegate = std::make_shared<Recorder>();
    delegate->calls = &calls;
    auto dialog = make({"确定"});
    // Setting a delegate of its own stops the buttons from closing the dialog; the block runs
    // after the delegate.
    dialog->setDelegate(delegate);
    dialog->setOnButtonTouchUpInside(
        [&calls](QVRulesAlertView&, std::int64_t index) { calls.push_back("block " + std::to_string(index)); });
    dialog->show();
    advance(QVRulesAlertView::animationDuration);
    ASSERT_TRUE(InputDriver::tap(*buttons(*dialog)[0]));
    // Waiting a second shows that no close follows, because the dialog is still on the window.
    advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"delegate 0", "block 0"}));
    EXPECT_EQ(dialog->superview(), window.get());

    // A delegate that has gone (its screen closed) is told nothing.
    delegate.reset();
    calls.clear();
    ASSERT_TRUE(InputDriver::tap(*buttons(*dialog)[0]));
    EXPECT_EQ(calls, (std::vector<std::string>{"block 0"}));
}

TEST_F(RulesDialogTest, TheBoxMovesOutOfTheKeyboardsWayAndBack) {
    auto dialog = make({"确定"});
    dialog->show();
    advance(QVRulesAlertView::animationDuration);
    const ui::Rect centred = dialog->dialogView()->frame();
    ui::Keyboard::shared().show();
    advance(QVRulesAlertView::animationDuration);
    ui::Rect raised = centred;
    // The box rises by half the keyboard height and keeps its x and size; hiding the keyboard
    // brings it back.
    raised.origin.y -= ui::Keyboard::height / 2;
    EXPECT_EQ(dialog->dialogView()->frame(), raised);
    ui::Keyboard::shared().hide();
    advance(QVRulesAlertView::animationDuration);
    EXPECT_EQ(dialog->dialogView()->frame(), centred);
}

TEST_F(RulesDialogTest, WithoutContentItShowsAPlainBoxInAGivenParent) {
    // A parent at y 64, 375 x 603, so it covers the screen below its top 64 points.
    auto parent = std::make_shared<ui::View>(ui::Rect{0, 64, 375, 603});
    window->addSubview(parent);
    // With no content view set, the box takes a 300 x 191 size.
    auto dialog = QVRulesAlertView::create(parent);
    dialog->show();
    EXPECT_EQ(dialog->superview(), parent.get());
    EXPECT_EQ(dialog->dialogView()->frame().size, (ui::Size{300, 191}));
}

class HudTest : public ViewsTest {};

TEST_F(HudTest, NoticesHideThemselvesAndAMessageStaysUntilHidden) {
    // A success notice uses a custom-view HUD, which hides itself after noticeDuration plus a
    // fade.
    QVHudHelper::showSuccess("成功");
    auto hud = ViewInspector::currentHud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "成功");
    EXPECT_EQ(hud->mode(), ui::ProgressHud::Mode::customView);
    advance(QVHudHelper::noticeDuration + ui::ProgressHud::fadeDuration);
    EXPECT_FALSE(ViewInspector::currentHud());

    // showMessage returns its HUD, which dims the background and is still up after 60 seconds
    // until hideHUD fades it.
    auto message = QVHudHelper::showMessage("请稍候");
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->dimBackground());
    advance(60);
    EXPECT_EQ(ViewInspector::currentHud(), message);
    QVHudHelper::hideHUD();
    advance(ui::ProgressHud::fadeDuration);
    EXPECT_FALSE(ViewInspector::currentHud());
    EXPECT_EQ(message->superview(), nullptr);
}

} // namespace
