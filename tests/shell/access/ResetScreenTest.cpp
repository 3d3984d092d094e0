/*
 * Drives the two-step password-reset flow from the login screen against a simulated server and
 * checks what it shows, sends and keeps. SetUp opens the login flow and taps "forgot password",
 * which leaves a QVResetController on top of the login's stack. The helper next types a number
 * into step one, taps next and waits for the code request. It returns whatever QVDoResetController
 * step one pushed. Tests then fill step two with fill, tap its button and read toasts, button
 * states and the simulator's recorded requests. advance moves the clock that drives the code
 * countdown.
 */
#include "AccessFormTest.h"

#include "shell/access/QVAccessForm.h"
#include "shell/access/QVDoResetController.h"
#include "shell/access/QVResetController.h"

#include "core/models/user/QVUserModel.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using access_test::AccessFormTest;
using access_test::kPassword;
using access_test::kPhone;

// A second number, distinct from kPhone, so a return to step one with it counts as a change of
// number.
constexpr const char* kOtherPhone = "13900139000";

class ResetScreenTest : public AccessFormTest {
protected:
    void SetUp() override {
        AccessFormTest::SetUp();
        // Standing success replies for both endpoints, so every test reaches step two unless it
        // queues a failure first; "654321" is also the code the tests type into step two.
        sim->setReply("getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", "654321"}});
        sim->setReply("resetPassword", {{"statusCode", 0}});
        login = openLoginFlow();
        ASSERT_TRUE(login);
        // The reset screen is reached only through this tap, and topOf then gives the controller
        // it pushed.
        tap(*login->forgotPassword());
        reset = std::dynamic_pointer_cast<QVResetController>(topOf(*login));
        ASSERT_TRUE(reset);
    }

    // Step 1 with a number: the next button, and the code reply when one is
    // asked.
    std::shared_ptr<QVDoResetController> next(const std::string& phone, bool asks = true) {
        // The request count is taken before typing, so the wait below looks for exactly one more
        // request rather than any at all.
        const auto before = sim->requests("getVfcodeForResetPassword").size();
        retype(*reset->phoneNum(), phone);
        tap(*reset->nextButton());
        // With asks false no request is expected, so nothing is awaited; topOf then shows whether
        // step one pushed step two straight away.
        if (asks) {
            EXPECT_TRUE(awaitRequests("getVfcodeForResetPassword", before + 1));
            // The request arriving is not enough: the reply is handled only after the querying
            // flag drops, and settle lets the push and the toast finish.
            EXPECT_TRUE(await([&] { return !reset->isQuerying(); }));
            settle();
        }
        // Null when step one stayed on top, as after a failed reply, which the tests check with
        // ASSERT_TRUE.
        return std::dynamic_pointer_cast<QVDoResetController>(topOf(*reset));
    }

    void fill(QVDoResetController& step2, const std::string& code, const std::string& password,
              const std::string& repeated) {
        retype(*step2.verifyCode(), code);
        retype(*step2.passWord(), password);
        retype(*step2.checkPassWord(), repeated);
    }

    // The countdown text is set on the disabled state only, so it is read there; an empty string
    // stands in when no such title is set.
    static std::string disabledTitle(const QVDoResetController& step2) {
        return step2.codeButton()->titleForState(ui::controlStateDisabled).value_or("");
    }

    std::shared_ptr<QVLoginController> login;
    std::shared_ptr<QVResetController> reset;
};

TEST_F(ResetScreenTest, StepOneAsksTheCodeAndStepTwoShowsItsCountdown) {
    EXPECT_EQ(reset->title(), text("str_title_reset"));
    // Next starts disabled while the number field is empty.
    EXPECT_FALSE(reset->nextButton()->isEnabled());
    // Five digits enable the button but fail the number check, so a toast appears and no request
    // goes out.
    retype(*reset->phoneNum(), "12345");
    tap(*reset->nextButton());
    EXPECT_EQ(toastText(), text("hint_alert_phonenumber_error"));
    EXPECT_TRUE(sim->requests("getVfcodeForResetPassword").empty());

    auto step2 = next(kPhone);
    ASSERT_TRUE(step2);
    EXPECT_EQ(sim->requests("getVfcodeForResetPassword").back().params["phonenumber"], kPhone);
    EXPECT_EQ(toastText(), text("hint_verifycode_succeed"));
    EXPECT_EQ(step2->phoneNumber(), kPhone);
    EXPECT_FALSE(step2->codeButton()->isEnabled());
    // The countdown starts at 60 on step two, so one second later the disabled title reads 59
    // seconds.
    advance(1);
    EXPECT_EQ(disabledTitle(*step2), "59秒后重新获取");
    // After 59 more seconds, 60 in all, the countdown is over and the normal "get code" title
    // comes back.
    advance(59);
    EXPECT_TRUE(step2->codeButton()->isEnabled());
    EXPECT_EQ(step2->codeButton()->currentTitle(), text("str_get_verifycode"));

    // A new code from step 2 once the countdown is over.
    tap(*step2->codeButton());
    // The first code came from step one, so the button on step two makes the second request.
    ASSERT_TRUE(awaitRequests("getVfcodeForResetPassword", 2));
    // The model's resetting flag is the signal that the reply for this code request has been
    // handled.
    ASSERT_TRUE(await([&] { return userModel->isResetingPassword(); }));
    settle();
    EXPECT_FALSE(step2->codeButton()->isEnabled());
    advance(1);
    EXPECT_EQ(disabledTitle(*step2), "59秒后重新获取");
}

TEST_F(ResetScreenTest, BackOnStepOneTheSameNumberGoesOnWithoutANewCodeAndAnotherAsksOne) {
    ASSERT_TRUE(next(kPhone));
    // Ten seconds of the 60-second countdown go by before the user goes back.
    advance(10);
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*topOf(*reset)->navigationItem().leftBarButtonItem()));
    settle();
    // The back button pops step two, so step one is on top again.
    ASSERT_EQ(topOf(*reset), reset);

    // The same number again: step one pushes step two at once and asks for no new code.
    auto again = next(kPhone, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(sim->requests("getVfcodeForResetPassword").size(), 1u);
    EXPECT_FALSE(again->codeButton()->isEnabled());
    // Ten seconds in, the counter can be at most 50, so any value under 51 shows the old countdown
    // carried on rather than restarting at 60.
    EXPECT_LT(userModel->getCountdownCounter(), 51u) << "the countdown was not started again";
    EXPECT_EQ(disabledTitle(*again),
              QVAccessForm::countdownTitle(static_cast<std::int64_t>(userModel->getCountdownCounter())));

    // Going back once more and entering another number must request a fresh code.
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*again->navigationItem().leftBarButtonItem()));
    settle();
    auto other = next(kOtherPhone);
    ASSERT_TRUE(other);
    EXPECT_EQ(sim->requests("getVfcodeForResetPassword").back().params["phonenumber"], kOtherPhone);
    EXPECT_EQ(other->phoneNumber(), kOtherPhone);
    advance(1);
    // A fresh request resets the countdown, so one second later the title again reads 59 seconds.
    EXPECT_EQ(disabledTitle(*other), "59秒后重新获取") << "a new countdown from 60";
}

TEST_F(ResetScreenTest, AFailedCodeReplyKeepsStepOne) {
    const struct {
        nlohmann::json reply;
        std::string toast;
    } cases[] = {
        {{{"statusCode", 2}, {"statusMessage", "手机号未注册"}}, "手机号未注册"},
        {{{"statusCode", 2}}, text("hint_alert_getverifycode_error")},
    };
    // Both cases run on the same step one. Each queues its failing reply before next, which still
    // waits for the request and the end of the query.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        sim->queueReply("getVfcodeForResetPassword", c.reply);
        next(kPhone);
        EXPECT_EQ(toastText(), c.toast);
        // Step one stays on top, so next returned no step two.
        EXPECT_EQ(topOf(*reset), reset);
    }
}

TEST_F(ResetScreenTest, StepTwoChecksStopTheResetAtTheFirstFailure) {
    auto step2 = next(kPhone);
    ASSERT_TRUE(step2);
    // The reset button is disabled until all three fields are filled.
    EXPECT_FALSE(step2->registButton()->isEnabled());
    // Each row breaks one rule in the order the checks run: a five-digit code, a password with a
    // space, letters only, and a repeat that differs. The expected toast names that rule.
    const struct {
        const char* code;
        const char* password;
        const char* repeated;
        const char* hintKey;
    } cases[] = {
        {"65432", kPassword, kPassword, "hint_input_correct_verifycode"},
        {"654321", "abc 12345", "abc 12345", "hint_password_has_spacing"},
        {"654321", "abcdefgh", "abcdefgh", "hint_alert_password_error"},
        {"654321", kPassword, "abc12346", "hint_alert_password_diff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hintKey);
        fill(*step2, c.code, c.password, c.repeated);
        // Every row fills all three fields, so the button is enabled and the tap reaches the
        // checks.
        ASSERT_TRUE(step2->registButton()->isEnabled());
        tap(*step2->registButton());
        EXPECT_EQ(toastText(), text(c.hintKey));
    }
    // None of the rows passed all the checks, so no reset request went out.
    EXPECT_TRUE(sim->requests("resetPassword").empty());
    // Clearing any one field, here the code, disables the button again.
    retype(*step2->verifyCode(), "");
    EXPECT_FALSE(step2->registButton()->isEnabled());
}

TEST_F(ResetScreenTest, ADoubleTapSendsOneResetAndSuccessPopsToTheLoginWithNoPasswordLeft) {
    auto step2 = next(kPhone);
    ASSERT_TRUE(step2);
    // The handler blocks the simulated reply until the gate opens, so the second tap lands while
    // the first reset is still running.
    sim::ReplyGate gate;
    sim->setHandler("resetPassword", [&](const sim::RecordedRequest&) {
        gate.wait();
        return nlohmann::json{{"statusCode", 0}};
    });
    fill(*step2, "654321", kPassword, kPassword);
    tap(*step2->registButton());
    tap(*step2->registButton());
    ASSERT_TRUE(awaitRequests("resetPassword", 1));
    // The button turns off as soon as the reset starts, and that is why the second tap sends
    // nothing.
    EXPECT_FALSE(step2->registButton()->isEnabled()) << "disabled while the reset runs";
    const auto sent = sim->requests("resetPassword").back().params;
    EXPECT_EQ(sent["phonenumber"], kPhone);
    EXPECT_EQ(sent["vfcode"], "654321");
    // The password goes out enciphered with the same cipher the fixture exposes, never as typed.
    EXPECT_EQ(sent["password"], cipher(kPassword));

    gate.open();
    // Success pops the whole flow back to the login controller.
    ASSERT_TRUE(await([&] { return topOf(*login) == login; }));
    settle();
    EXPECT_EQ(sim->requests("resetPassword").size(), 1u);
    EXPECT_EQ(toastText(), text("hint_reset_succeed"));
    // Both password fields are cleared on success, so no password is left behind in the popped
    // step two.
    EXPECT_EQ(step2->passWord()->text(), "");
    EXPECT_EQ(step2->checkPassWord()->text(), "");
}

TEST_F(ResetScreenTest, AFailedResetKeepsStepTwoFilledWithTheMessageOrAHint) {
    auto step2 = next(kPhone);
    ASSERT_TRUE(step2);
    // Two failures are queued in order: one with a server message and one without.
    sim->queueReply("resetPassword", {{"statusCode", 5}, {"statusMessage", "验证码已过期"}});
    sim->queueReply("resetPassword", {{"statusCode", 5}});
    fill(*step2, "654321", kPassword, kPassword);
    for (const std::string& toast : {std::string("验证码已过期"), text("hint_reset_error")}) {
        const auto before = sim->requests("resetPassword").size();
        tap(*step2->registButton());
        ASSERT_TRUE(awaitRequests("resetPassword", before + 1));
        // The reset button comes back on when the failure has been handled, so waiting for it
        // replaces a fixed delay.
        ASSERT_TRUE(await([&] { return step2->registButton()->isEnabled(); }));
        settle();
        EXPECT_EQ(toastText(), toast);
        // On failure step two stays on top of the login stack, with the typed password kept for
        // another try.
        EXPECT_EQ(topOf(*login), step2);
        EXPECT_EQ(step2->passWord()->text(), kPassword);
    }
}

// The demo data as the simulator serves it to scripts/run: a reset is
// finished with the code the README names, and refused with another.
TEST_F(ResetScreenTest, TheDemoDataFinishesAResetWithItsCode) {
    // With the canned replies cleared, the simulator answers from its own demo data, including the
    // code it gives for step one.
    sim->clearReplies();
    auto step2 = next(kPhone);
    ASSERT_TRUE(step2);
    // A wrong code first, which the demo data refuses with its message, then "123456", which it
    // accepts.
    const std::pair<const char*, std::string> attempts[] = {{"111111", "验证码错误"},
                                                            {"123456", text("hint_reset_succeed")}};
    for (const auto& [code, toast] : attempts) {
        SCOPED_TRACE(code);
        const auto before = sim->requests("resetPassword").size();
        fill(*step2, code, kPassword, kPassword);
        tap(*step2->registButton());
        ASSERT_TRUE(awaitRequests("resetPassword", before + 1));
        // Either outcome ends the wait: a refusal turns the button back on, and success pops to
        // the login.
        ASSERT_TRUE(await([&] { return step2->registButton()->isEnabled() || topOf(*login) == login; }));
        settle();
        EXPECT_EQ(toastText(), toast);
    }
    // The last attempt succeeded, so the flow ended back on the login screen.
    EXPECT_EQ(topOf(*login), login);
}

} // namespace

