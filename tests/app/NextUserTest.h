#pragma once

#include "tests/app/TwoUsersAppTest.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "screens/account/QVFundsFlowController.h"
#include "screens/more/QVMoreController.h"
#include "shell/access/QVDoResetController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVRegistController.h"
#include "shell/access/QVResetController.h"
#include "tests/support/models/ModelStack.h"
#include "tests/support/sim/ReplyGate.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace two_users {

inline const std::vector<std::int64_t> kFirstUsersPattern{1, 2, 3, 6};
inline constexpr const char* kCode = "123456";
// A first-user card: bound; the next user has none.
inline constexpr std::int32_t kBound = 17;
inline constexpr std::int32_t kUnbound = 0;
// The usage event of the login screen's login button.
inline constexpr int kLoginButtonControl = 34;

class NextUserTest : public TwoUsersAppTest {
protected:
    void SetUp() override {
        TwoUsersAppTest::SetUp();
        // Each user's own card and unread messages; the next user's account
        // is held at the server while `holdNextAccount` is set.
        const Json account = sim::SimHarness::demoFixture("getMyAccount");
        sim->setHandler("getMyAccount", [this, account](const sim::RecordedRequest& request) {
            const User& user = userOf(request.params);
            if (&user == &kNext && holdNextAccount) nextAccountGate.wait();
            Json reply = account;
            reply["phonenumber"] = user.phone;
            reply["balamount"] = user.balance;
            reply["bindStatus"] = &user == &kNext ? kUnbound : kBound;
            return reply;
        });
        sim->setHandler("getUnReadMessageCount", [](const sim::RecordedRequest& request) {
            return Json{{"statusCode", 0}, {"count", &userOf(request.params) == &kNext ? 0 : 3}};
        });
        sim->setReply("getVfcodeForRegister", {{"statusCode", 0}, {"vfcode", kCode}});
        sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
        sim->setReply("getVfcodeForResetPassword", {{"statusCode", 0}, {"statusMessage", kCode}});
        sim->setReply("resetPassword", {{"statusCode", 0}});
    }

    std::shared_ptr<QVMoreController> morePage() const {
        return std::dynamic_pointer_cast<QVMoreController>(
            mainController()->viewControllers()[QVMainController::kMoreTab]);
    }
    std::shared_ptr<ui::BarButtonItem> mailItem() const {
        return mainController()->navigationItem().rightBarButtonItem();
    }
    void selectTab(std::size_t tab) {
        ASSERT_TRUE(ui::ControllerDriver::tapTab(*mainController(), tab));
        settle();
    }
    static void retype(QVTextField& field, const std::string& text) {
        ui::InputDriver::clearText(field);
        ui::InputDriver::typeText(field, text);
    }
    // The reset's first step for `phone`, whose code comes, then the second
    // step filled in and sent: `sent` resets in all have reached the server.
    void resetFrom(QVResetController& step1, const char* phone, std::size_t sent) {
        retype(*step1.phoneNum(), phone);
        tap(*step1.nextButton());
        ASSERT_TRUE(await([&] { return inFront<QVDoResetController>() != nullptr; }));
        settle();
        auto step2 = inFront<QVDoResetController>();
        retype(*step2->verifyCode(), kCode);
        retype(*step2->passWord(), kTypedPassword);
        retype(*step2->checkPassWord(), kTypedPassword);
        tap(*step2->registButton());
        ASSERT_TRUE(awaitRequests("resetPassword", sent));
    }
    // The back control of the screen on top of `nav`, tapped.
    static void goBack(ui::NavigationController& nav) {
        auto top = nav.topViewController();
        ASSERT_TRUE(top);
        if (auto item = top->navigationItem().leftBarButtonItem())
            ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*item));
        else
            ASSERT_TRUE(ui::ControllerDriver::tapBackButton(nav));
        settle();
    }
    // Lets a reply released at the server reach the client, if it still can.
    static void letLateRepliesCome() {
        base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
        settle();
    }

    // The unlock screen's switch of account: the login screen in front.
    std::shared_ptr<QVLoginController> switchAccount() {
        auto unlock = inFront<QVPatternLockController>();
        EXPECT_TRUE(unlock) << "the unlock screen in front";
        if (!unlock) return nullptr;
        EXPECT_TRUE(ui::InputDriver::tapAt(*unlock->switchAccountButton(), {170, 10}));
        settle();
        return inFront<QVLoginController>();
    }
public:
    // The ways in, from the login screen that the switch of account opened.
    void logInNext(QVLoginController& login) { sendLogin(login, kNext); }
    void sendLogin(QVLoginController& login, const User& user) {
        retype(*login.phoneNum(), user.phone);
        retype(*login.passWord(), kTypedPassword);
        tap(*login.loginButton());
    }
    // The login of `user`, refused by the platform with `reason`, and its
    // answer come.
    void sendRefusedLogin(QVLoginController& login, const User& user, const char* reason) {
        sim->queueReply("login", {{"statusCode", 1}, {"statusMessage", reason}});
        PostRecorder answered{std::string(QVNotificationName::user_login)};
        sendLogin(login, user);
        ASSERT_TRUE(await([&] { return answered.count() == 1; }));
        settle();
    }
    // "立即注册", a code, the form and the register button.
    void registerNext(QVLoginController& login) {
        tap(*login.registNow());
        auto regist = inFront<QVRegistController>();
        ASSERT_TRUE(regist);
        retype(*regist->phoneNum(), kNext.phone);
        tap(*regist->codeButton());
        ASSERT_TRUE(awaitRequests("getVfcodeForRegister", 1));
        ASSERT_TRUE(await([&] { return userModel->getCountdownCounter() > 0; }));
        settle();
        retype(*regist->verifyCode(), kCode);
        retype(*regist->passWord(), kTypedPassword);
        retype(*regist->checkPassWord(), kTypedPassword);
        tap(*regist->registButton());
    }
    // "忘记密码", both steps of the reset, then the login with the new
    // password from where the reset leads back.
    void resetAndLogInNext(QVLoginController& login) {
        tap(*login.forgotPassword());
        auto reset = inFront<QVResetController>();
        ASSERT_TRUE(reset);
        resetFrom(*reset, kNext.phone, 1);
        ASSERT_TRUE(await([&] { return inFront<QVDoResetController>() == nullptr; }));
        settle();
        auto again = inFront<QVLoginController>();
        if (!again) again = switchAccount();
        ASSERT_TRUE(again);
        sendLogin(*again, kNext);
    }

protected:
    // The requests from the next user's login on (the first user's, written
    // out before the switch, may reach the server a moment later).
    std::vector<sim::RecordedRequest> requestsFromNextLogin(std::size_t from) {
        const auto requests = sim->requests();
        std::size_t next = from;
        while (next < requests.size() &&
               !(requests[next].command == "login" && loginNameOf(requests[next].params) == kNext.phone))
            ++next;
        EXPECT_LT(next, requests.size()) << "the next user's login reached the server";
        return {requests.begin() + static_cast<std::ptrdiff_t>(std::min(next, requests.size())), requests.end()};
    }

    // A usage event carries the time it was recorded: one recorded before
    // `recordedFrom` (the app's clock, ms) is the first user's own, sent in
    // his session, whenever it reaches the server (another connection's
    // request may overtake it).
    static void expectNothingOfTheFirstUser(const std::vector<sim::RecordedRequest>& requests,
                                            std::uint64_t recordedFrom = 0) {
        for (const auto& request : requests) {
            EXPECT_NE(sessionOf(request.params), kFirst.session) << request.command;
            EXPECT_NE(loginNameOf(request.params), kFirst.phone) << request.command;
            const auto& time = request.params.value("timestamp", nlohmann::json());
            const bool recordedBefore = time.is_number_unsigned() && time.get<std::uint64_t>() < recordedFrom;
            if (request.command == "sendLoginDataLog" && !recordedBefore) {
                EXPECT_NE(request.params.value("userId", std::string()), kFirst.userId)
                    << "event " << request.params.value("controlId", 0);
            }
        }
    }

    std::atomic<bool> holdNextAccount{false};
    sim::ReplyGate nextAccountGate;
};

} // namespace two_users
