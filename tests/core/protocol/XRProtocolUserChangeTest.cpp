// One user logs out and the next logs in while replies for the first are
// still on their way: nothing of the first user reaches the second.
#include "core/models/records/AccountInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/models/records/FundsFlow.h"
#include "tests/core/protocol/ProtocolTest.h"

#include <algorithm>

using ::testing::_;

namespace {

using Json = nlohmann::json;
using Result = IBRQProtocolDelegate::Result;

constexpr const char* kSecondUser = "13900000000";

// The first user's account reply: limits 50000 / 100 / 3.
Json accountReply(std::int64_t maxCash) {
    return {{"statusCode", 0}, {"loginUserId", 1}, {"phonenumber", "13800000000"}, {"balamount", 8888.0},
            {"maxCash", maxCash}, {"minCash", 100}, {"usableCashCount", 3}};
}

class XRProtocolUserChangeTest : public ProtocolTest {
protected:
    // Asks the account and waits for its callback.
    void queryAccount() {
        bool called = false;
        EXPECT_CALL(*delegate_, onQueryMyAccountInfoResult(IsResult(0, ""), _)).WillOnce([&] { called = true; });
        protocol_->queryMyAccountInfo();
        ASSERT_TRUE(await([&] { return called; }));
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }

    // Logs in as the second user; the server gives session "S2".
    void loginSecondUser() {
        sim_->queueReply("login", {{"statusCode", 0}, {"sessionId", "S2"}, {"userId", "10087"}});
        bool called = false;
        EXPECT_CALL(*delegate_, onLoginResult(IsResult(0, ""), ::testing::_)).WillOnce([&] { called = true; });
        protocol_->login(kSecondUser, kPassword, std::nullopt);
        ASSERT_TRUE(await([&] { return called; }));
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }

    std::string cashPage() { return protocol_->queryCashWebSite(10.0).value_or("<none>"); }
    static std::string limitsOf(std::int64_t maxCash, std::int64_t minCash, std::int32_t count) {
        return "maxCash=" + std::to_string(maxCash) + "&minCash=" + std::to_string(minCash) +
               "&usableCashCount=" + std::to_string(count);
    }
};

TEST_F(XRProtocolUserChangeTest, RepliesHeldAcrossALogoutReachNothingOfTheNextUser) {
    login("S1");
    sim_->queueReply("getMyAccount", accountReply(50000));
    queryAccount();
    ASSERT_NE(cashPage().find(limitsOf(50000, 100, 3)), std::string::npos) << cashPage();

    // The account (with new limits), the balance (a form post) and a list,
    // all held by the server until the next user has logged in.
    auto gate = std::make_shared<ReplyGate>();
    const auto held = [gate](Json reply) {
        return [gate, reply](const sim::RecordedRequest&) {
            gate->wait();
            return reply;
        };
    };
    sim_->setHandler("getMyAccount", held(accountReply(90000)));
    sim_->setHandler("start-queryMoney", held({{"AcctBal", 8888.0}, {"FrzBal", 1.0}, {"AvlBal", 8887.0}}));
    sim_->setHandler("searchMoneyRecordList",
                     held({{"statusCode", 0}, {"totalrows", 1},
                           {"moneyRecordList", Json::array({{{"recordtype", 1}, {"amount", "100元"}}})}}));

    const std::size_t before = sim_->requestCount();
    protocol_->queryMyAccountInfo();
    protocol_->queryMyAccountBalance();
    protocol_->queryMyFundsFlow(1, 12, 0, 0, 1);
    ASSERT_TRUE(sim_.waitForRequests(before + 3));

    std::vector<std::string> seen;
    EXPECT_CALL(*delegate_, onQueryMyAccountInfoResult(_, _))
        .WillOnce([&](const Result& r, const std::shared_ptr<AccountInfo>& info) {
            seen.push_back("account " + std::to_string(r->result) + (info ? " with record" : ""));
        });
    EXPECT_CALL(*delegate_, onQueryMyAccountBalanceResult(_, _))
        .WillOnce([&](const Result& r, const std::shared_ptr<BalanceInfo>& info) {
            seen.push_back("balance " + std::to_string(r->result) + (info ? " with record" : ""));
        });
    EXPECT_CALL(*delegate_, onQueryMyFundsFlowResult(_, _, _, _))
        .WillOnce([&](const Result& r, std::int32_t total, const IBRQProtocolDelegate::List<FundsFlow>& list, std::int64_t) {
            seen.push_back("funds flow " + std::to_string(r->result) + " total " + std::to_string(total) + " items " +
                           std::to_string(list.size()));
        });
    // The logout answers every request of the user still on its way (the
    // commands and the form post alike) and ends them in the transport.
    protocol_->resetSession();
    ASSERT_TRUE(await([&] { return seen.size() == 3; }));

    sim_->queueReply("login", {{"statusCode", 0}, {"sessionId", "S2"}, {"userId", "10087"}});
    bool loggedIn = false;
    EXPECT_CALL(*delegate_, onLoginResult(IsResult(0, ""), ::testing::_)).WillOnce([&] { loggedIn = true; });
    protocol_->login(kSecondUser, kPassword, std::nullopt);
    ASSERT_TRUE(await([&] { return loggedIn; }));
    EXPECT_NE(cashPage().find("sessionId=S2&transAmt=10.000000&" + limitsOf(0, 0, 0)), std::string::npos)
        << cashPage();

    // The held replies, let go now, reach nothing: each request was
    // answered once.
    gate->open();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"account -6", "balance -6", "funds flow -6 total 0 items 0"}));
    EXPECT_NE(cashPage().find(limitsOf(0, 0, 0)), std::string::npos) << cashPage();
}

TEST_F(XRProtocolUserChangeTest, ALoginStartsWithoutTheLimitsOfWhoeverUsedTheAppBefore) {
    login("S1");
    sim_->queueReply("getMyAccount", accountReply(50000));
    queryAccount();
    loginSecondUser(); // no logout in between (the first session had been lost)
    EXPECT_NE(cashPage().find(limitsOf(0, 0, 0)), std::string::npos) << cashPage();
}

} // namespace
