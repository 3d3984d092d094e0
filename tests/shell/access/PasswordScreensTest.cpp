/*
 * Tests the password-change screen and the password-management page with its pattern-lock switch,
 * driving the running app through simulated taps, typing and drawing. The fixture reaches each
 * screen the way the app does: it selects the "more" tab, pushes the management page and taps its
 * rows. Each UI step is followed by settle(), so the screen's reactions have run before anything
 * is checked. Requests named "changePassword" go to the simulator `sim`, whose replies can be
 * queued, faulted or held back by a gate. Lock state is seeded and read through QVSettings.
 */
#include "PatternTest.h"

#include "AccessAppTest.h"
#include "shell/access/QVPasswordManageController.h"
#include "shell/access/QVPasswordModifyController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVTextField.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVSettings.h"
#include "core/models/records/AccountInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Switch.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Stack = std::vector<std::shared_ptr<ui::ViewController>>;
using Tags = std::vector<std::int64_t>;
using Json = nlohmann::json;

// The tiles drawn in these tests; once drawn, they are expected to be stored as "1236", the tags
// joined in order, which is also how pushManagementWithLock seeds them.
const Tags kPattern{1, 2, 3, 6};

class PasswordScreensTest : public access_test::AccessAppTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the app exists before its root navigation and tab
        // controller are kept in appNav and tabs.
        AppTest::SetUp();
        appNav = rootNavigation();
        tabs = mainController();
    }


    // The management page pushed from the "more" tab, as the app opens it.
    std::shared_ptr<QVPasswordManageController> pushManagement() {
        // Starting from the "more" tab makes a later switch to the home tab observable after a
        // successful change.
        tabs->setSelectedIndex(QVMainController::kMoreTab);
        auto page = std::make_shared<QVPasswordManageController>();
        appNav->pushViewController(page, false);
        settle();
        return page;
    }

    // A logged-in user with the lock on and the pattern kPattern, on the page.
    std::shared_ptr<QVPasswordManageController> pushManagementWithLock() {
        logInWithAccount();
        // The lock settings are written after the login because the stored pattern belongs to the
        // current user's phone number, as storedPattern in the lock tests shows by swapping that
        // number.
        QVSettings::switchPatternLock(true);
        QVSettings::saveLockPassword("1236");
        return pushManagement();
    }

    // Taps a row or the switch of the page; answers the screen it opened.
    template <class Screen>
    std::shared_ptr<Screen> tapToOpen(const ui::View& view) {
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void. On failure this returns a null pointer, and callers ASSERT on that.
        EXPECT_TRUE(ui::InputDriver::tap(view));
        settle();
        // The cast answers null if the top screen is of another type.
        auto screen = std::dynamic_pointer_cast<Screen>(appNav->topViewController());
        EXPECT_TRUE(screen);
        return screen;
    }

    // The change screen, reached through the management page's first row.
    std::shared_ptr<QVPasswordModifyController> openModify() {
        return tapToOpen<QVPasswordModifyController>(*pushManagement()->modifyPasswordView());
    }

    static void goBack(ui::ViewController& screen) {
        // A fatal failure here leaves only this helper; the calling test keeps running.
        ASSERT_TRUE(screen.navigationItem().leftBarButtonItem());
        ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*screen.navigationItem().leftBarButtonItem()));
        settle();
    }

    static void draw(const QVGestureView& grid, const Tags& tags) {
        pattern_test::drawPattern(grid, tags);
        settle();
    }

    static void fill(QVPasswordModifyController& modify, const std::string& old, const std::string& fresh,
                     const std::string& dup) {
        for (auto [field, text] : {std::pair{modify.oldPasswordTextField(), old},
                                   std::pair{modify.freshPasswordTextField(), fresh},
                                   std::pair{modify.freshDupPasswordTextField(), dup}}) {
            // clearText may report failure on a field that is already empty, so an empty field
            // counts as cleared either way.
            ASSERT_TRUE(ui::InputDriver::clearText(*field) || field->text().empty());
            // With an empty string the field is left empty rather than typed into.
            if (!text.empty()) {
                ASSERT_TRUE(ui::InputDriver::typeText(*field, text)) << ui::InputDriver::lastFailure();
            }
        }
    }

    static void tapComplete(QVPasswordModifyController& modify) {
        // The tap's result is not checked because ADoubleTapSendsOneChange taps while the button
        // is disabled.
        ui::InputDriver::tap(*modify.commitButton());
        settle();
    }

    // Waits until the reply of the last change has come back to the screen.
    bool awaitReply(QVPasswordModifyController& modify) {
        // await polls until the screen stops requesting and answers false on timeout. The settle
        // afterwards lets the reply's effects, such as the toast or navigation, finish.
        const bool replied = await([&] { return !modify.isRequesting(); });
        settle();
        return replied;
    }

    // The changes sent: `count` of them, and no more.
    void expectChangeRequests(std::size_t count) {
        // With a count of 0 the wait passes at once, and only the check for further requests
        // decides the test.
        ASSERT_TRUE(awaitRequests("changePassword", count));
        EXPECT_TRUE(noMoreRequests("changePassword", count)) << sim->requests("changePassword").size();
    }

    std::shared_ptr<QVNavigationController> appNav;
    std::shared_ptr<QVMainController> tabs;
};

// ---- Password change ----

TEST_F(PasswordScreensTest, TheCompleteButtonWaitsForAllThreeFields) {
    logInWithAccount();
    auto modify = openModify();
    ASSERT_TRUE(modify);
    EXPECT_EQ(modify->title(), base::localized("str_title_modify_password"));
    EXPECT_EQ(modify->oldPasswordTextField()->placeholder(), base::localized("hint_input_origin_password"));
    EXPECT_EQ(modify->freshPasswordTextField()->placeholder(), base::localized("hint_input_new_password"));
    EXPECT_EQ(modify->freshDupPasswordTextField()->placeholder(), base::localized("hint_input_confirm_password"));
    EXPECT_EQ(modify->commitButton()->currentTitle(), base::localized("str_complete"));
    // The button starts disabled on an empty form.
    EXPECT_FALSE(modify->commitButton()->isEnabled());
    // Three rows of 50 inset 15 on each side, one under the other from 15
    // down, and the button as wide, 50 high, 30 below them.
    const double width = modify->view()->bounds().size.width;
    // Worked through for a width W: the rows sit at 15, 65 and 115, each W-30 wide. The button
    // sits at 165 + 30 = 195.
    double y = 15;
    for (const auto& field : {std::static_pointer_cast<ui::View>(modify->oldPasswordTextField()),
                              std::static_pointer_cast<ui::View>(modify->freshPasswordTextField()),
                              std::static_pointer_cast<ui::View>(modify->freshDupPasswordTextField())}) {
        // Each text field's superview is the row, so the row's frame is the one that is compared.
        EXPECT_EQ(field->superview()->frame(), (ui::Rect{15, y, width - 30, 50}));
        y += 50;
    }
    EXPECT_EQ(modify->commitButton()->frame(), (ui::Rect{15, y + 30, width - 30, 50}));

    ASSERT_TRUE(ui::InputDriver::typeText(*modify->oldPasswordTextField(), "old123"));
    ASSERT_TRUE(ui::InputDriver::typeText(*modify->freshPasswordTextField(), "new123"));
    EXPECT_FALSE(modify->commitButton()->isEnabled());
    ASSERT_TRUE(ui::InputDriver::typeText(*modify->freshDupPasswordTextField(), "new123"));
    // The button depends only on all three fields being non-empty. "old123" against "new123" is
    // not judged until the tap.
    EXPECT_TRUE(modify->commitButton()->isEnabled());

    // Emptying any field, with its clear button or by deleting, disables it again.
    ASSERT_TRUE(ui::InputDriver::tapClearButton(*modify->freshDupPasswordTextField()));
    EXPECT_FALSE(modify->commitButton()->isEnabled());
    // One character is enough to re-enable the button, because content rules are checked only on
    // commit.
    ASSERT_TRUE(ui::InputDriver::typeText(*modify->freshDupPasswordTextField(), "n"));
    EXPECT_TRUE(modify->commitButton()->isEnabled());
    ASSERT_TRUE(ui::InputDriver::clearText(*modify->oldPasswordTextField()));
    EXPECT_FALSE(modify->commitButton()->isEnabled());
}

TEST_F(PasswordScreensTest, TheShowButtonsUnmaskTheirOwnField) {
    logInWithAccount();
    auto modify = openModify();
    ASSERT_TRUE(modify);
    const std::shared_ptr<ui::Button> buttons[] = {modify->clearPassWord(), modify->clearNewPassWord(),
                                                   modify->clearConfirm()};
    const std::shared_ptr<QVTextField> fields[] = {modify->oldPasswordTextField(), modify->freshPasswordTextField(),
                                                   modify->freshDupPasswordTextField()};
    for (const auto& field : fields) ASSERT_TRUE(ui::InputDriver::typeText(*field, "abc123"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->currentImage()->name(), "hide");
        ui::InputDriver::tap(*buttons[i]);
        // After tapping button i, fields 0 through i are plain and the later ones are still
        // masked. For example, with i = 1, fields 0 and 1 are plain and field 2 is secure.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fields[k]->isSecureTextEntry(), k > i) << k;
        EXPECT_EQ(fields[i]->displayedText(), "abc123");
        EXPECT_EQ(buttons[i]->currentImage()->name(), "show");
    }
    // A second tap on the same button masks its field again.
    ui::InputDriver::tap(*buttons[1]);
    EXPECT_TRUE(fields[1]->isSecureTextEntry());
    EXPECT_EQ(fields[1]->text(), "abc123") << "masking keeps the text";
}

TEST_F(PasswordScreensTest, EachFailedCheckShowsItsHintAndSendsNothing) {
    logInWithAccount();
    auto modify = openModify();
    ASSERT_TRUE(modify);
    struct Case {
        const char* name;
        const char* old;
        const char* fresh;
        const char* dup;
        const char* hintKey;
    } const cases[] = {
        // The old password's length comes first, whatever the other fields hold.
        {"old too short", "abc12", "a b", "x", "hint_alert_password_error"},
        {"old too long", "abcdefgh123456789", "new123", "new123", "hint_alert_password_error"},
        {"blank in the new one", "old123", "new 123", "new 123", "hint_password_has_spacing"},
        {"new one breaks the rule", "old123", "abcdefgh", "abcdefgh", "hint_alert_password_error"},
        {"new one too short", "old123", "ab12", "ab12", "hint_alert_password_error"},
        {"repetition differs", "old123", "new123", "new124", "hint_alert_password_diff"},
        {"same as the old one", "same123", "same123", "same123", "hint_alert_password_same"},
    };
    // One screen serves every case; fill clears each field before typing, so nothing carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(*modify, c.old, c.fresh, c.dup);
        // Every case fills all three fields, so the button is enabled. Rejections therefore come
        // from the checks run on the tap, not from a disabled button.
        ASSERT_TRUE(modify->commitButton()->isEnabled());
        tapComplete(*modify);
        EXPECT_EQ(toastText(), base::localized(c.hintKey));
        EXPECT_TRUE(modify->commitButton()->isEnabled()) << "nothing is waiting";
        EXPECT_EQ(appNav->topViewController(), modify);
        // The clock moves on two seconds before the next case, so that case's toast is the one
        // that gets read.
        advance(2);
    }
    expectChangeRequests(0);
    EXPECT_TRUE(userModel->isLogin());
}

TEST_F(PasswordScreensTest, ASuccessfulChangeLogsOutEmptiesTheFormAndShowsTheHomeTab) {
    logInWithAccount();
    // The user name is read before the change, because a successful change logs the user out.
    const std::string userName = userModel->getAccountInfo()->userName;
    auto modify = openModify();
    ASSERT_TRUE(modify);
    fill(*modify, "old123", "new456", "new456");
    tapComplete(*modify);
    ASSERT_TRUE(awaitRequests("changePassword", 1));
    ASSERT_TRUE(awaitReply(*modify));

    const auto sent = sim->lastRequest("changePassword")->params;
    EXPECT_EQ(sent["loginname"], userName);
    // desWithKey answers an optional; value_or("?") keeps the comparison defined when it yields
    // nothing.
    EXPECT_EQ(sent["origpassword"], NSStringExt::desWithKey("old123").value_or("?")) << "only the cipher leaves";
    EXPECT_EQ(sent["newpassword"], NSStringExt::desWithKey("new456").value_or("?"));

    EXPECT_FALSE(userModel->isLogin());
    // The navigation stack has been reduced to the tab controller alone.
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs}));
    EXPECT_EQ(tabs->selectedIndex(), QVMainController::kHomeTab);
    EXPECT_EQ(toastText(), std::nullopt) << "no message on success";
    for (const auto& field : {modify->oldPasswordTextField(), modify->freshPasswordTextField(),
                              modify->freshDupPasswordTextField()})
        EXPECT_EQ(field->text(), "") << "typed passwords do not stay behind";

    // The account tab asks for a login again.
    ASSERT_TRUE(ui::ControllerDriver::tapTab(*tabs, QVMainController::kAccountTab));
    settle();
    EXPECT_TRUE(appNav->presentedViewController());
    EXPECT_EQ(tabs->selectedIndex(), QVMainController::kHomeTab);
}

TEST_F(PasswordScreensTest, ARefusedChangeKeepsTheUserAndTheFormAndShowsWhy) {
    logInWithAccount();
    auto modify = openModify();
    ASSERT_TRUE(modify);
    struct Case {
        const char* name;
        Json reply;
        std::string toast;
    } const cases[] = {
        {"server's message", {{"statusCode", 1}, {"statusMessage", "原密码错误"}}, "原密码错误"},
        {"no message", {{"statusCode", 1}, {"statusMessage", ""}}, base::localized("hint_modifypassword_error")},
    };
    // Requests accumulate across cases, so each case waits for one more than the previous total.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is queued before the tap so that this case's request consumes it.
        sim->queueReply("changePassword", c.reply);
        fill(*modify, "old123", "new456", "new456");
        tapComplete(*modify);
        ASSERT_TRUE(awaitRequests("changePassword", ++sent));
        ASSERT_TRUE(awaitReply(*modify));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_TRUE(userModel->isLogin());
        EXPECT_EQ(appNav->topViewController(), modify);
        // The form keeps its values, so the user can retry without retyping.
        EXPECT_EQ(modify->freshPasswordTextField()->text(), "new456");
        EXPECT_TRUE(modify->commitButton()->isEnabled()) << "the user may try again";
        advance(2);
    }

    // A transport failure is a refusal too.
    sim->setFault("changePassword", sim::Fault::httpStatus(500));
    tapComplete(*modify);
    ASSERT_TRUE(awaitReply(*modify));
    EXPECT_EQ(toastText(), base::localized("hint_modifypassword_error"));
    EXPECT_TRUE(userModel->isLogin());
    EXPECT_TRUE(modify->commitButton()->isEnabled());
}

TEST_F(PasswordScreensTest, ADoubleTapSendsOneChange) {
    logInWithAccount();
    auto modify = openModify();
    ASSERT_TRUE(modify);
    // The handler blocks on the gate, so the change stays in flight until it is opened.
    auto gate = std::make_shared<sim::ReplyGate>();
    sim->setHandler("changePassword", [gate](const sim::RecordedRequest&) {
        gate->wait();
        // A refusal keeps the user logged in and the screen in place for the checks that follow.
        return Json{{"statusCode", 1}, {"statusMessage", "原密码错误"}};
    });
    fill(*modify, "old123", "new456", "new456");
    tapComplete(*modify);
    ASSERT_TRUE(awaitRequests("changePassword", 1));
    EXPECT_FALSE(modify->commitButton()->isEnabled()) << "disabled while the change runs";
    // A second tap while the change runs must not send a second request.
    tapComplete(*modify);
    // Typing does not bring the button back either.
    ASSERT_TRUE(ui::InputDriver::typeText(*modify->freshDupPasswordTextField(), "7"));
    EXPECT_FALSE(modify->commitButton()->isEnabled());
    // The repetition is restored to "new456", so the form is valid again once the reply frees the
    // button.
    ASSERT_TRUE(ui::InputDriver::clearText(*modify->freshDupPasswordTextField()));
    ASSERT_TRUE(ui::InputDriver::typeText(*modify->freshDupPasswordTextField(), "new456"));

    gate->open();
    ASSERT_TRUE(awaitReply(*modify));
    EXPECT_EQ(toastText(), "原密码错误");
    EXPECT_TRUE(modify->commitButton()->isEnabled());
    // Exactly one request was sent, even after the reply has come back.
    expectChangeRequests(1);
}

// ---- Password management ----

TEST_F(PasswordScreensTest, TheSwitchAndThePatternRowShowTheStoredLock) {
    logInWithAccount();
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened);
        QVSettings::switchPatternLock(opened);
        auto page = pushManagement();
        EXPECT_EQ(page->title(), base::localized("str_more_password"));
        EXPECT_EQ(page->patternSwitch()->isOn(), opened);
        // The pattern-change row is shown only while the lock is on.
        EXPECT_EQ(page->modifyView()->isHidden(), !opened);
        // Popping back to the root between cases makes the next pushed page read the settings
        // afresh.
        appNav->popToRootViewController(false);
        settle();
    }
}

TEST_F(PasswordScreensTest, SwitchingOnOpensTheSetUpAndOnlyASetUpTurnsTheLockOn) {
    logInWithAccount();
    QVSettings::switchPatternLock(false);
    auto page = pushManagement();
    // With the lock off, the switch opens a set-up that cannot be skipped.
    auto setUp = tapToOpen<QVPatternSetController>(*page->patternSwitch());
    ASSERT_TRUE(setUp);
    EXPECT_FALSE(setUp->canJumpOver());
    EXPECT_EQ(setUp->jumpType(), 0);

    // Back without drawing: the lock stays off and the switch says so.
    goBack(*setUp);
    EXPECT_EQ(appNav->topViewController(), page);
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_FALSE(page->patternSwitch()->isOn());
    EXPECT_TRUE(page->modifyView()->isHidden());

    // Drawn twice: the lock is on, and the page shows it when it comes back.
    setUp = tapToOpen<QVPatternSetController>(*page->patternSwitch());
    ASSERT_TRUE(setUp);
    // The pattern is drawn twice, once to enter it and once to confirm it, as the comment above
    // says.
    draw(*setUp->vGesture(), kPattern);
    draw(*setUp->vGesture(), kPattern);
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(QVSettings::getLockPassword(), "1236");
    // A newly pushed page reads the stored lock state.
    page = pushManagement();
    EXPECT_TRUE(page->patternSwitch()->isOn());
    EXPECT_FALSE(page->modifyView()->isHidden());
}

TEST_F(PasswordScreensTest, SwitchingOffAsksForThePatternFirst) {
    auto page = pushManagementWithLock();
    // With the lock on, the switch opens a check of the pattern instead of turning the lock off.
    auto verify = tapToOpen<QVPatternLockController>(*page->patternSwitch());
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->patternLockType(), QVPatternLockController::typeVerifyBeforeSwitchOff);
    EXPECT_EQ(verify->title(), base::localized("str_title_patternLock_check"));

    // Back without the pattern: still on.
    goBack(*verify);
    EXPECT_EQ(appNav->topViewController(), page);
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    EXPECT_TRUE(page->patternSwitch()->isOn());
    EXPECT_FALSE(page->modifyView()->isHidden());

    // A wrong pattern changes nothing; the right one switches the lock off.
    verify = tapToOpen<QVPatternLockController>(*page->patternSwitch());
    ASSERT_TRUE(verify);
    // This drawing differs from kPattern in its first three tiles.
    draw(*verify->vGesture(), {7, 8, 9, 6});
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
    // Waiting 0.3 seconds lets the error state of the grid return to normal before the next
    // drawing, as the lock tests show.
    pattern_test::advance(0.3);
    draw(*verify->vGesture(), kPattern);
    // The right pattern turns the lock off, pops back to the page and updates the switch and the
    // row.
    EXPECT_FALSE(QVSettings::isPatternLockOpened());
    EXPECT_EQ(appNav->topViewController(), page);
    EXPECT_FALSE(page->patternSwitch()->isOn());
    EXPECT_TRUE(page->modifyView()->isHidden());
}

TEST_F(PasswordScreensTest, ChangingThePatternVerifiesTheOldOneThenSetsUpANewOne) {
    auto page = pushManagementWithLock();
    // The row under the switch opens the check of type typeVerifyBeforeChange.
    auto verify = tapToOpen<QVPatternLockController>(*page->modifyView());
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->patternLockType(), QVPatternLockController::typeVerifyBeforeChange);
    EXPECT_EQ(verify->title(), base::localized("str_title_patternLock_check"));

    draw(*verify->vGesture(), kPattern);
    // After the right pattern, the set-up is pushed on top of the check.
    auto setUp = std::dynamic_pointer_cast<QVPatternSetController>(appNav->topViewController());
    ASSERT_TRUE(setUp);
    EXPECT_EQ(setUp->jumpType(), 4);
    draw(*setUp->vGesture(), {7, 8, 9, 6});
    draw(*setUp->vGesture(), {7, 8, 9, 6});
    // The new pattern replaces "1236", and the lock stays on.
    EXPECT_EQ(QVSettings::getLockPassword(), "7896");
    EXPECT_TRUE(QVSettings::isPatternLockOpened());
}

} // namespace
