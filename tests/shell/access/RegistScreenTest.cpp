/*
 * Tests of the registration screen, opened from the login flow's register link, against a
 * simulated server that answers each request name with a set or queued reply. The fixture sets
 * successful code and register replies, opens the login flow and then the registration. Its
 * helpers fill the four fields or ask for a code and wait until the reply has been handled. The
 * tests cover the 60-second countdown on the code button and its survival across leaving and
 * reopening, the order of the form checks, the agreement gate, the links, and success and failure
 * outcomes. They also check that a late code reply for an earlier number does not touch the later
 * one.
 */
#include "AccessFormTest.h"

#include "shell/access/QVPatternSetController.h"
#include "shell/access/QVRegistController.h"
#include "shell/access/QVResetController.h"

#include "core/foundation/QVSettings.h"
#include "core/transport/QVUrlManager.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Toast.h"
#include "tests/support/sim/ReplyGate.h"
#include "shell/QVWebViewController.h"
#include "core/models/user/QVUserModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using access_test::AccessFormTest;
using access_test::kPassword;
using access_test::kPhone;

class RegistScreenTest : public AccessFormTest {
protected:
    // Default replies are set before any screen opens, so every request has an answer. The later
    // tests show that queued replies are served before the set one.
    void SetUp() override {
        AccessFormTest::SetUp();
        sim->setReply("getVfcodeForRegister", {{"statusCode", 0}, {"vfcode", "123456"}});
        sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
        login = openLoginFlow();
        ASSERT_TRUE(login);
        regist = openRegistration();
        ASSERT_TRUE(regist);
    }

    // The register-now link of the login screen.
    std::shared_ptr<QVRegistController> openRegistration() {
        tap(*login->registNow());
        return std::dynamic_pointer_cast<QVRegistController>(topOf(*login));
    }

    void fill(const std::string& phone, const std::string& code, const std::string& password,
              const std::string& repeated) {
        retype(*regist->phoneNum(), phone);
        retype(*regist->verifyCode(), code);
        retype(*regist->passWord(), password);
        retype(*regist->checkPassWord(), repeated);
    }

    // A code asked for the phone number and its reply heard.
    void askCode(std::size_t requestsBefore = 0) {
        retype(*regist->phoneNum(), kPhone);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", requestsBefore + 1));
        ASSERT_TRUE(await([&] { return userModel->getCountdownCounter() > 0 || regist->codeButton()->isEnabled(); }));
        settle();
    }

    // Gives an empty string when the button has no title set for the disabled state.
    std::string disabledTitle() const {
        return regist->codeButton()->titleForState(ui::controlStateDisabled).value_or("");
    }

    std::shared_ptr<QVLoginController> login;
    std::shared_ptr<QVRegistController> regist;
};

// The countdown runs from 60 and is shown on the disabled title: 59 seconds remain after 1 s and
// 30 after 30 s. After 60 s the button is enabled with its normal title. Before the first tick,
// the disabled title is still the normal title.
TEST_F(RegistScreenTest, TheCodeButtonCountsDownOnItsDisabledTitleAndComesBackAtZero) {
    EXPECT_EQ(regist->title(), text("str_regist"));
    EXPECT_TRUE(regist->agreeButton()->isSelected()) << "ticked when the screen opens";
    askCode();
    EXPECT_EQ(sim->requests("getVfcodeForRegister").back().params["phonenumber"], kPhone);
    EXPECT_EQ(toastText(), text("hint_verifycode_succeed"));
    EXPECT_FALSE(regist->codeButton()->isEnabled());
    EXPECT_EQ(disabledTitle(), text("str_get_verifycode"));

    advance(1);
    EXPECT_EQ(disabledTitle(), "59秒后重新获取");
    advance(29);
    EXPECT_EQ(disabledTitle(), "30秒后重新获取");
    EXPECT_FALSE(regist->codeButton()->isEnabled());
    advance(30);
    EXPECT_TRUE(regist->codeButton()->isEnabled());
    EXPECT_EQ(regist->codeButton()->currentTitle(), text("str_get_verifycode"));
    EXPECT_EQ(disabledTitle(), text("str_get_verifycode"));
    EXPECT_EQ(sim->requests("getVfcodeForRegister").size(), 1u);
}

// Leaving after 20 s and reopening shows 40 seconds remaining, and the next second shows 39. The
// repeat field comes back holding the password, although only the password field was typed.
TEST_F(RegistScreenTest, ComingBackWithinTheMinutePicksTheCountdownAndTheFormUp) {
    retype(*regist->passWord(), kPassword);
    askCode();
    advance(20);
    tap(*regist->login());
    EXPECT_EQ(topOf(*login), login);

    regist = openRegistration();
    ASSERT_TRUE(regist);
    EXPECT_FALSE(regist->codeButton()->isEnabled());
    EXPECT_EQ(disabledTitle(), "40秒后重新获取");
    EXPECT_EQ(regist->phoneNum()->text(), kPhone);
    EXPECT_EQ(regist->passWord()->text(), kPassword);
    EXPECT_EQ(regist->checkPassWord()->text(), kPassword);
    advance(1);
    EXPECT_EQ(disabledTitle(), "39秒后重新获取") << "the countdown goes on on this screen";
}

// The bad number is refused locally with a toast. A reset code is then asked for the same number.
// 30 s later the registration refuses that number with the phone-exists hint and sends no code
// request.
TEST_F(RegistScreenTest, ACodeIsRefusedForABadNumberOrWhileAResetCodeCountsDown) {
    retype(*regist->phoneNum(), "1380013800");
    tap(*regist->codeButton());
    EXPECT_EQ(toastText(), text("hint_alert_phonenumber_error"));

    // A reset code asked for the number, then back to the registration.
    tap(*regist->login());
    sim->setReply("getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", "654321"}});
    tap(*login->forgotPassword());
    auto reset = std::dynamic_pointer_cast<QVResetController>(topOf(*login));
    ASSERT_TRUE(reset);
    type(*reset->phoneNum(), kPhone);
    tap(*reset->nextButton());
    ASSERT_TRUE(await([&] { return userModel->isResetingPassword(); }));
    settle();
    login->navigationController()->popToRootViewController(false);
    settle();
    advance(30);
    regist = openRegistration();
    ASSERT_TRUE(regist);
    retype(*regist->phoneNum(), kPhone);
    tap(*regist->codeButton());
    EXPECT_EQ(toastText(), text("hint_alert_phonenumber_exist"));
    EXPECT_TRUE(regist->codeButton()->isEnabled());
    EXPECT_TRUE(sim->requests("getVfcodeForRegister").empty());
}

// A failing status shows the server's message when one is given, and otherwise the screen's own
// hint. In both cases the button comes back at once and the counter stays at 0. `sent++` passes
// the number of earlier code requests to askCode.
TEST_F(RegistScreenTest, AFailedCodeReplyEnablesTheButtonAtOnceWithoutACountdown) {
    const struct {
        nlohmann::json reply;
        std::string toast;
    } cases[] = {
        {{{"statusCode", 1}, {"statusMessage", "该手机号已注册"}}, "该手机号已注册"},
        {{{"statusCode", 9}}, text("hint_alert_getverifycode_error")},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        sim->queueReply("getVfcodeForRegister", c.reply);
        askCode(sent++);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_TRUE(regist->codeButton()->isEnabled());
        EXPECT_EQ(userModel->getCountdownCounter(), 0u);
    }
}

// Each row breaks one field and keeps the earlier fields valid, which fixes the order of the
// checks: phone, code, spacing, password format, then the repeat. A failure leaves the button
// enabled and sends no request.
TEST_F(RegistScreenTest, TheChecksStopTheRegistrationAtTheFirstFailure) {
    const struct {
        const char* phone;
        const char* code;
        const char* password;
        const char* repeated;
        const char* hintKey;
    } cases[] = {
        {"1380013800", "123456", kPassword, kPassword, "hint_alert_phonenumber_error"},
        {kPhone, "12345", kPassword, kPassword, "hint_input_correct_verifycode"},
        {kPhone, "123456", "abc 12345", "abc 12345", "hint_password_has_spacing"},
        {kPhone, "123456", "12345678", "12345678", "hint_alert_password_error"},
        {kPhone, "123456", kPassword, "abc12346", "hint_alert_password_diff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hintKey);
        fill(c.phone, c.code, c.password, c.repeated);
        ASSERT_TRUE(regist->registButton()->isEnabled());
        tap(*regist->registButton());
        EXPECT_EQ(toastText(), text(c.hintKey));
        EXPECT_TRUE(regist->registButton()->isEnabled());
    }
    EXPECT_TRUE(sim->requests("register").empty());
}

// Unticking the agreement disables the register button, and ticking it enables the button again.
// Clearing the code with its clear button also disables it.
TEST_F(RegistScreenTest, TheAgreementGatesTheRegisterButton) {
    fill(kPhone, "123456", kPassword, kPassword);
    EXPECT_TRUE(regist->registButton()->isEnabled());
    tap(*regist->agreeButton());
    EXPECT_FALSE(regist->agreeButton()->isSelected());
    EXPECT_FALSE(regist->registButton()->isEnabled());
    tap(*regist->registButton());
    EXPECT_TRUE(sim->requests("register").empty()) << "no registration without the agreement";
    tap(*regist->agreeButton());
    EXPECT_TRUE(regist->registButton()->isEnabled());
    tap(*regist->clearButton(QVRegistController::kCodeTag));
    EXPECT_EQ(regist->verifyCode()->text(), "");
    EXPECT_FALSE(regist->registButton()->isEnabled());
}

// Each link pushes a web page with its title and address. The page's left item returns to the
// registration screen.
TEST_F(RegistScreenTest, TheTermsAndPrivacyLinksOpenTheirPages) {
    const struct {
        std::shared_ptr<ui::Button> link;
        const char* titleKey;
        std::string url;
    } cases[] = {
        {regist->terms(), "str_title_terms", QVUrlManager::getRegistUseTerms()},
        {regist->privacy(), "str_title_privacy", QVUrlManager::getRegistPrivacyTerms()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleKey);
        tap(*c.link);
        auto page = std::dynamic_pointer_cast<QVWebViewController>(topOf(*login));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), text(c.titleKey));
        EXPECT_EQ(page->url(), c.url);
        ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*page->navigationItem().leftBarButtonItem()));
        settle();
        EXPECT_EQ(topOf(*login), regist);
    }
}

// The password is sent in its ciphered form, and a login with the new number follows. The set-up
// screen opens with jump type 3, and both password fields are emptied.
TEST_F(RegistScreenTest, ASuccessfulRegistrationLogsTheNewUserInAndLeavesNoPasswordBehind) {
    fill(kPhone, "123456", kPassword, kPassword);
    tap(*regist->registButton());
    ASSERT_TRUE(awaitRequests("register", 1));
    const auto sent = sim->requests("register").back().params;
    EXPECT_EQ(sent["phonenumber"], kPhone);
    EXPECT_EQ(sent["vfcode"], "123456");
    EXPECT_EQ(sent["password"], cipher(kPassword));
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();

    // The new number has the lock on and no pattern: the set-up follows.
    auto setUp = std::dynamic_pointer_cast<QVPatternSetController>(topOf(*login));
    ASSERT_TRUE(setUp);
    EXPECT_EQ(setUp->jumpType(), 3);
    EXPECT_EQ(sim->requests("login").back().params["loginname"], kPhone);
    EXPECT_EQ(regist->passWord()->text(), "");
    EXPECT_EQ(regist->checkPassWord()->text(), "");
}

// The two queued refusals are used up first. The first carries a message and the second falls back
// to the screen's hint, and the screen stays on top both times. The third tap gets the default
// success, and only the login then fails.
TEST_F(RegistScreenTest, FailuresKeepTheFormOrPopBackToTheLogin) {
    // The registration itself refused: its message, or the screen's hint.
    sim->queueReply("register", {{"statusCode", 7}, {"statusMessage", "验证码错误"}});
    sim->queueReply("register", {{"statusCode", 7}});
    fill(kPhone, "123456", kPassword, kPassword);
    for (const std::string& toast : {std::string("验证码错误"), text("hint_regist_error")}) {
        const auto before = sim->requests("register").size();
        tap(*regist->registButton());
        ASSERT_TRUE(awaitRequests("register", before + 1));
        ASSERT_TRUE(await([&] { return regist->registButton()->isEnabled(); }));
        settle();
        EXPECT_EQ(toastText(), toast);
        EXPECT_EQ(topOf(*login), regist);
    }

    // Registered, but the login that follows fails: back to the login form.
    sim->setReply("login", {{"statusCode", 3}, {"statusMessage", "登录失败"}});
    tap(*regist->registButton());
    ASSERT_TRUE(awaitRequests("login", 1));
    ASSERT_TRUE(await([&] { return topOf(*login) == login; }));
    settle();
    EXPECT_EQ(toastText(), "登录失败");
    EXPECT_TRUE(rootNavigation()->presentedViewController());
}

// The demo data as the simulator serves it to scripts/run: its code request
// answers the code the README names, and a registration is finished with
// that code alone.
TEST_F(RegistScreenTest, TheDemoDataFinishesARegistrationWithItsCode) {
    // Drops the set replies, so the simulator's own demo data answers.
    sim->clearReplies();
    askCode();
    EXPECT_EQ(toastText(), text("hint_verifycode_succeed"));
    fill(kPhone, "654321", kPassword, kPassword);
    tap(*regist->registButton());
    ASSERT_TRUE(awaitRequests("register", 1));
    ASSERT_TRUE(await([&] { return regist->registButton()->isEnabled(); }));
    settle();
    EXPECT_EQ(toastText(), "验证码错误");
    EXPECT_FALSE(userModel->isLogin());

    fill(kPhone, "123456", kPassword, kPassword);
    tap(*regist->registButton());
    ASSERT_TRUE(await([&] { return userModel->isLogin(); }));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPatternSetController>(topOf(*login)));
}

} // namespace


namespace {

// A code asked for one number, slow to come; the registration left and
// opened again, a code asked for another number. The first number's late
// answer, a success or a refusal, is not the second's: no toast, no
// countdown started or stopped, and the number held stays the second.
TEST_F(RegistScreenTest, ALateCodeAnswerForTheNumberAskedBeforeIsNotTheSecondNumbers) {
    // Requests are told apart by phone number. The first number's reply waits on firstGate. In the
    // late-refusal row, the second number is answered at once with a success. In the late-success
    // row, it waits on secondGate and is then refused.
    const std::string second = "13900139000";
    const nlohmann::json taken{{"statusCode", 0}, {"vfcode", "123456"}};
    const nlohmann::json refused{{"statusCode", 1}, {"statusMessage", "该手机号已注册"}};
    const struct {
        const char* name;
        nlohmann::json firstAnswer;
        bool secondAnsweredFirst; // the second number's code is taken before the first's answer comes
    } cases[] = {{"a late success", taken, false}, {"a late refusal", refused, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto firstGate = std::make_shared<sim::ReplyGate>();
        auto secondGate = std::make_shared<sim::ReplyGate>();
        const bool holdSecond = !c.secondAnsweredFirst;
        // The gates are captured as shared pointers, and the first answer is captured by copy. The
        // handler therefore stays usable after the loop body ends.
        sim->setHandler("getVfcodeForRegister", [=, first = c.firstAnswer](const sim::RecordedRequest& request) {
            if (request.params.value("phonenumber", std::string()) == kPhone) {
                firstGate->wait();
                return first;
            }
            if (holdSecond) secondGate->wait();
            return holdSecond ? refused : taken;
        });
        const std::size_t before = sim->requests("getVfcodeForRegister").size();
        retype(*regist->phoneNum(), kPhone);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", before + 1));
        // Pops the registration back to the login screen before reopening it for the second
        // number.
        login->navigationController()->popViewController(false);
        settle();
        regist = openRegistration();
        ASSERT_TRUE(regist);
        retype(*regist->phoneNum(), second);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", before + 2));
        if (c.secondAnsweredFirst) {
            // A counter of 60 shows the second number's success has been handled.
            ASSERT_TRUE(await([&] { return userModel->getCountdownCounter() == 60; }));
            settle();
        }
        ui::Toast::hideCurrent();

        // Records the counter before the late reply, which must not change it.
        const auto counter = userModel->getCountdownCounter();
        std::size_t answers = 0;
        // The pointer only identifies this observer, so it can be removed.
        auto listener = std::make_shared<int>(0);
        base::NotificationCenter::defaultCenter().addObserver(
            listener, std::string(QVNotificationName::get_verifycode), [&](const base::Notification&) { ++answers; });
        firstGate->open();
        // The get_verifycode notification is the sign that the late reply has been processed,
        // which makes the following checks meaningful.
        ASSERT_TRUE(await([&] { return answers == 1; }));
        base::NotificationCenter::defaultCenter().removeObserver(listener.get());
        settle();
        EXPECT_EQ(userModel->getCountdownCounter(), counter);
        EXPECT_EQ(userModel->getTempPhoneNumber(), second);
        EXPECT_FALSE(toastText());
        // In the late-success row, the second request is still waiting. In the late-refusal row,
        // its countdown is running.
        EXPECT_FALSE(regist->codeButton()->isEnabled());

        secondGate->open();
        // Only a held second request remains to be answered. Its refusal shows the message, resets
        // the counter and enables the button.
        if (holdSecond) {
            ASSERT_TRUE(await([&] { return regist->codeButton()->isEnabled(); }));
            settle();
            EXPECT_EQ(toastText(), "该手机号已注册");
            EXPECT_EQ(userModel->getCountdownCounter(), 0u);
        }
    }
}

} // namespace
