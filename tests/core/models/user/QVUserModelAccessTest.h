#pragma once

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/XRSessionManager.h"
#include "tests/support/models/ModelStack.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Name = QVNotificationName;

// The user model on the app's stack against the simulator: a login answers
// session "demo-session-0001"; the account is user name "demo" with phone
// "13800000000", authenticated; the balance is 12345.67 of 13345.67, 1000
// frozen. Tests queue other replies ahead of these.
class UserModelAccessTest : public ModelStack {
protected:
    static constexpr const char* kDemoSession = "demo-session-0001";
    static constexpr const char* kDemoPhone = "13800000000";
    static constexpr const char* kDemoUserName = "demo";

    void SetUp() override {
        ModelStack::SetUp();
        sim->setReply("login", {{"statusCode", 0}, {"userId", "10001"}, {"sessionId", kDemoSession}});
        sim->setReply("getMyAccount", {{"statusCode", 0},
                                       {"loginUserId", 10001},
                                       {"loginname", kDemoUserName},
                                       {"phonenumber", kDemoPhone},
                                       {"isrealname", 1}});
        sim->setReply("start-queryMoney", {{"AcctBal", 13345.67}, {"FrzBal", 1000.0}, {"AvlBal", 12345.67}});
        model = QVUserModel::create(service);
    }

    static std::string cipherOf(const std::string& plain) { return NSStringExt::desWithKey(plain).value(); }

    static std::shared_ptr<RequestResult> result(std::int32_t code, std::string message = {}) {
        return std::make_shared<RequestResult>(code, std::move(message));
    }

    // Logs in through the model and waits for the account and both balance
    // replies (the demo fixtures answer them).
    void loginAndSettle(const std::string& name, const std::string& plainPassword) {
        PostRecorder balance(std::string(Name::account_balance_updated));
        PostRecorder login(std::string(Name::user_login));
        model->onUserLogin(name, cipherOf(plainPassword));
        ASSERT_TRUE(await([&] { return login.count() == 1; }));
        if (model->isLogin()) {
            ASSERT_TRUE(await([&] { return balance.count() == 2; }));
        }
    }

    std::shared_ptr<QVUserModel> model;
};

// Keeps the names of several notifications in the order they are posted.
class PostOrder {
public:
    PostOrder(std::initializer_list<std::string_view> names) {
        for (auto name : names)
            base::NotificationCenter::defaultCenter().addObserver(
                token_, std::string(name), [this](const base::Notification& n) { names_.push_back(n.name); });
    }
    ~PostOrder() { base::NotificationCenter::defaultCenter().removeObserver(token_.get()); }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::vector<std::string> names_;
};

// A countdown screen: keeps every second it is told.
class CountdownRecorder : public CountdownTimerMonitor {
public:
    void onCountdownEvent(std::int64_t secondsLeft) override { events.push_back(secondsLeft); }
    std::vector<std::int64_t> events;
};
