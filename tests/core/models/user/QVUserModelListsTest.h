#pragma once

#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/user/QVUserModel.h"
#include "tests/support/models/ModelStack.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The user model on the app's stack against the simulator, logged in through
// the model itself (the demo server answers the login, the account and the
// balance).
class UserModelListsTest : public ModelStack {
protected:
    void SetUp() override {
        ModelStack::SetUp();
        model = QVUserModel::create(service);
        logIn();
    }

    // Logs in and waits for what the login asks after it: the account, the
    // balance, and the balance the account's reply asks. Nothing of the
    // login is on its way when the test goes on (a logout right after would
    // otherwise cancel a request that may still reach the server later).
    void logIn() {
        PostRecorder login{std::string(QVNotificationName::user_login)};
        PostRecorder account{std::string(QVNotificationName::user_account)};
        PostRecorder balances{std::string(QVNotificationName::account_balance_updated)};
        model->onUserLogin("13800000000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return login.count() == 1; }));
        ASSERT_TRUE(model->isLogin());
        ASSERT_TRUE(await([&] { return account.count() == 1 && balances.count() == 2; }));
        ASSERT_TRUE(model->getAccountInfo());
    }

    // A list reply: `count` items made by `item` from `first` on.
    static Json listReply(const std::string& listKey, int count, std::int64_t total,
                          const std::function<Json(int)>& item, int first = 0) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i) items.push_back(item(first + i));
        return {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {listKey, items}};
    }
    static Json message(int id, int isRead = 0) {
        return {{"id", id}, {"title", "T"}, {"content", "C"}, {"isread", isRead},
                {"messagetype", "回款"}, {"sendtime", "2016-11-05 00:30:00"}};
    }
    static Json debt(int id) { return {{"debtid", id}, {"loanid", 1000}, {"title", "D"}, {"status", 100}}; }
    static Json failure() { return {{"statusCode", 500}, {"statusMessage", "系统繁忙"}}; }

    // The "pageno" of every request of `command`, oldest first.
    std::vector<std::int64_t> pagesAsked(const std::string& command) {
        std::vector<std::int64_t> pages;
        for (const auto& body : bodies(command)) pages.push_back(body.value("pageno", -1));
        return pages;
    }

    // The ids of the cached messages, in order.
    std::vector<std::int32_t> messageIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& m : model->messageLise()) ids.push_back(m->messageId);
        return ids;
    }

    std::shared_ptr<QVUserModel> model;
};
