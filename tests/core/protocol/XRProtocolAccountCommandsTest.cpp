/*
 * Tests XRProtocol's account data commands on CommandTest, logged in as S1 against the simulator's
 * demo fixtures. Request bodies go through expectBodies. Most replies go through run, which sets
 * one delegate expectation, sends and waits for that callback. The tests check the records built
 * from the fixture replies and the withdrawal limits the account reply stores. Queued replies and
 * faults cover failures, lists without their array, unknown constant keys and balance errors.
 */
#include "core/models/records/AccountInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/models/records/FundsFlow.h"
#include "core/models/records/PointRecord.h"
#include "core/models/records/RedEnvelope.h"
#include "core/models/records/UserPoint.h"
#include "tests/core/protocol/CommandTest.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AccountCommandsTest : public CommandTest {};

// The last argument of each paged query (7 here) is absent from the body; the later tests show it
// coming back unchanged in the callback.
TEST_F(AccountCommandsTest, RequestBodiesCarryTheirFields) {
    const BodyCase cases[] = {
        {"getMyAccount", [](XRProtocol& p) { p.queryMyAccountInfo(); }, Json::object()},
        {"searchMoneyRecordList", [](XRProtocol& p) { p.queryMyFundsFlow(2, 12, 3, 4, 7); },
         {{"pageno", 2}, {"pagesize", 12}, {"recordtype", 3}, {"timetype", 4}}},
        {"getRedMoneyList", [](XRProtocol& p) { p.queryMyRedEnvelopeList(1, 12, 50, 7); },
         {{"pageno", 1}, {"pagesize", 12}, {"redtype", 50}}},
        {"getUserScore", [](XRProtocol& p) { p.queryMyPoints(); }, Json::object()},
        {"getScoreList", [](XRProtocol& p) { p.queryMyPointList(3, 12, 7); }, {{"pageno", 3}, {"pagesize", 12}}},
        {"getConstantValue", [](XRProtocol& p) { p.queryMyWithdrawStatus(); }, Json::object()},
    };
    expectBodies(cases);
}

// Besides the record, the account reply sets the protocol's maxCash, minCash and canCashCount from
// the fixture, giving 50000, 100 and 3.
TEST_F(AccountCommandsTest, AccountInfoFillsTheRecordAndTheWithdrawalLimits) {
    std::shared_ptr<AccountInfo> info;
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyAccountInfoResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<AccountInfo>& got) { info = got, called = true; });
        },
        [](XRProtocol& p) { p.queryMyAccountInfo(); });
    ASSERT_TRUE(info);
    EXPECT_EQ(info->uId, 10001);
    EXPECT_EQ(info->bankName, "演示银行");
    EXPECT_EQ(info->bindStatus, 17);
    EXPECT_DOUBLE_EQ(info->assetInfo()->balance, 12345.67);
    EXPECT_DOUBLE_EQ(info->assetInfo()->tobeReceivedEarningsOfRedEnvelope, 36.2);
    EXPECT_EQ(protocol_->maxCash(), 50000);
    EXPECT_EQ(protocol_->minCash(), 100);
    EXPECT_EQ(protocol_->canCashCount(), 3);
}

TEST_F(AccountCommandsTest, ListRepliesBecomeRecords) {
    run([&](bool& called) {
            // 122 is the fixture's total row count, which differs from the 12 rows in this page; 7
            // is the caller's last argument echoed back.
            EXPECT_CALL(*delegate_, onQueryMyFundsFlowResult(IsResult(0, ""), 122, _, 7))
                .WillOnce([&](const Result&, std::int32_t, const IBRQProtocolDelegate::List<FundsFlow>& list,
                              std::int64_t) {
                    ASSERT_EQ(list.size(), 12u);
                    EXPECT_EQ(list[1]->typeName, "投资");
                    EXPECT_EQ(list[1]->target, "车贷宝2016110801期");
                    EXPECT_EQ(list[1]->tradeDate, "2016-11-08");
                    EXPECT_DOUBLE_EQ(list[1]->tradeAmount, -3000.0);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryMyFundsFlow(1, 12, 0, 4, 7); }); // the whole period
    // The three envelopes come out with types 1, 2 and 4 in reply order, and the caller's 8 is
    // echoed.
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyRedEnvelopeListResult(IsResult(0, ""), 3, _, 8))
                .WillOnce([&](const Result&, std::int32_t, const IBRQProtocolDelegate::List<RedEnvelope>& list,
                              std::int64_t) {
                    ASSERT_EQ(list.size(), 3u);
                    EXPECT_EQ(list[0]->name, "月度回馈红包");
                    EXPECT_EQ(list[0]->beginDate, "2016-11-01");
                    EXPECT_EQ(list[0]->endDate, "2016-12-01");
                    EXPECT_EQ(list[0]->receiveDate, "2016-11-01 09:00:00");
                    EXPECT_DOUBLE_EQ(list[0]->requirement, 5000.0);
                    EXPECT_EQ(list[0]->type, 1);
                    EXPECT_EQ(list[1]->type, 2);
                    EXPECT_EQ(list[2]->type, 4);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryMyRedEnvelopeList(1, 12, 20, 8); });
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyPointListResult(IsResult(0, ""), 14, _, 9))
                .WillOnce([&](const Result&, std::int32_t, const IBRQProtocolDelegate::List<PointRecord>& list,
                              std::int64_t) {
                    ASSERT_EQ(list.size(), 12u);
                    EXPECT_EQ(list[2]->pointName, "兑换商品");
                    EXPECT_EQ(list[2]->point, -500);
                    EXPECT_EQ(list[2]->receivedDate, "2016-10-28 18:30:12");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryMyPointList(1, 12, 9); });
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyPointsResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<UserPoint>& points) {
                    ASSERT_TRUE(points);
                    EXPECT_EQ(points->totalPoints, 2680);
                    EXPECT_EQ(points->expendPoints, 300);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryMyPoints(); });
}

TEST_F(AccountCommandsTest, ListWithoutItsArrayIsEmptyWithTheTotal) {
    // The reply has totalrows but no array: the callback gets total 4, an empty list and the
    // echoed 2.
    sim_->queueReply("getScoreList", {{"statusCode", 0}, {"totalrows", 4}});
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyPointListResult(IsResult(0, ""), 4, IsEmpty(), 2))
                .WillOnce([&] { called = true; });
        },
        [](XRProtocol& p) { p.queryMyPointList(1, 12, 2); });
}

TEST_F(AccountCommandsTest, FailuresCallBackWithNothingAndTheCallersArguments) {
    // Each command gets its own queued failure, so the six callbacks may come in any order;
    // `calls` counts them to 6.
    for (const char* command : {"getMyAccount", "searchMoneyRecordList", "getRedMoneyList", "getUserScore",
                                "getScoreList", "getConstantValue"})
        failNext(command);
    // maxCash is set to 1 beforehand to show that the failed account reply does not overwrite the
    // limit.
    protocol_->setMaxCash(1);
    int calls = 0;
    const auto count = [&] { ++calls; };
    EXPECT_CALL(*delegate_, onQueryMyAccountInfoResult(IsResult(500, "系统繁忙"), std::shared_ptr<AccountInfo>()))
        .WillOnce(count);
    // On failure a list callback gives total 0, an empty list and the caller's last argument (11,
    // 12, 13); the record callbacks give a null pointer and the withdrawal status 0 and 0.
    EXPECT_CALL(*delegate_, onQueryMyFundsFlowResult(IsResult(500, "系统繁忙"), 0, IsEmpty(), 11)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyRedEnvelopeListResult(IsResult(500, "系统繁忙"), 0, IsEmpty(), 12))
        .WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyPointsResult(IsResult(500, "系统繁忙"), std::shared_ptr<UserPoint>()))
        .WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyPointListResult(IsResult(500, "系统繁忙"), 0, IsEmpty(), 13)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyWithdrawStatusResult(IsResult(500, "系统繁忙"), 0, 0)).WillOnce(count);
    protocol_->queryMyAccountInfo();
    protocol_->queryMyFundsFlow(1, 12, 0, 0, 11);
    protocol_->queryMyRedEnvelopeList(1, 12, 20, 12);
    protocol_->queryMyPoints();
    protocol_->queryMyPointList(1, 12, 13);
    protocol_->queryMyWithdrawStatus();
    ASSERT_TRUE(await([&] { return calls == 6; }));
    EXPECT_EQ(protocol_->maxCash(), 1); // a failed account reply leaves the limits
}

// Key 1 fills the daily count and key 2 the withdrawn count. A later entry with the same key
// overwrites an earlier one, so 3 then 5 gives 5. Any other key is skipped with a warning naming
// its key and keyName. A missing list leaves both at 0.
TEST_F(AccountCommandsTest, WithdrawalCountersTakeKeysOneAndTwoOnly) {
    struct Case {
        const char* name;
        Json list;
        std::int32_t daily;
        std::int32_t withdrawn;
        const char* warning; // a line logged, or null
    } const cases[] = {
        {"both", Json::parse(R"([{"key":1,"value":3},{"key":2,"value":1}])"), 3, 1, nullptr},
        {"only key 2", Json::parse(R"([{"key":2,"value":2}])"), 0, 2, nullptr},
        {"later entry wins", Json::parse(R"([{"key":1,"value":3},{"key":1,"value":5}])"), 5, 0, nullptr},
        {"unknown key skipped", Json::parse(R"([{"key":3,"value":9,"keyName":"其他"}])"), 0, 0,
         R"(\[W\] Unprocessed key:3 with name:其他 \[XRProtocolAccountCommands\.cpp:[0-9]+\])"},
        {"no list", nullptr, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply{{"statusCode", 0}};
        // A null list means the reply has no constantValueList key at all.
        if (!c.list.is_null()) reply["constantValueList"] = c.list;
        sim_->queueReply("getConstantValue", reply);
        LogCapture log;
        run([&](bool& called) {
                EXPECT_CALL(*delegate_, onQueryMyWithdrawStatusResult(IsResult(0, ""), c.daily, c.withdrawn))
                    .WillOnce([&] { called = true; });
            },
            [](XRProtocol& p) { p.queryMyWithdrawStatus(); });
        // take() returns the lines logged since the capture began, which covers the queued reply's
        // handling inside run.
        const std::string logged = log.take();
        if (c.warning)
            EXPECT_THAT(logged, ::testing::ContainsRegex(c.warning));
        else
            EXPECT_THAT(logged, ::testing::Not(::testing::HasSubstr("Unprocessed key")));
    }
}

TEST_F(AccountCommandsTest, BalanceIsAFormPostWithTheSession) {
    std::shared_ptr<BalanceInfo> info;
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryMyAccountBalanceResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<BalanceInfo>& got) { info = got, called = true; });
        },
        [](XRProtocol& p) { p.queryMyAccountBalance(); });
    // The balance request is sent as start-queryMoney, and its body holds only messageId and
    // sessionId.
    const auto request = sim_->lastRequest("start-queryMoney");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params, (Json{{"messageId", "start-queryMoney"}, {"sessionId", "S1"}}));
    ASSERT_TRUE(info);
    // The fixture's figures fit together: 13345.67 total minus 1000.00 frozen gives the 12345.67
    // available.
    EXPECT_DOUBLE_EQ(info->acctBalance, 13345.67);
    EXPECT_DOUBLE_EQ(info->frzBalance, 1000.0);
    EXPECT_DOUBLE_EQ(info->avaiBalance, 12345.67);
}

TEST_F(AccountCommandsTest, BalanceFailuresGiveNoRecord) {
    struct Case {
        const char* name;
        std::function<void(sim::SimHarness&)> script;
        std::int32_t code;
        const char* message;
    } const cases[] = {
        {"errorMsg", [](sim::SimHarness& s) { s->queueReply("start-queryMoney", {{"errorMsg", "查询余额失败"}, {"AcctBal", 1}}); },
         -1, "查询余额失败"},
        {"empty errorMsg", [](sim::SimHarness& s) { s->queueReply("start-queryMoney", {{"errorMsg", ""}}); }, -1, ""},
        {"no reply object",
         [](sim::SimHarness& s) {
             auto fault = sim::Fault::emptyBody();
             // times = 1 limits the empty body to the next request only, so later tests get normal
             // replies.
             fault.times = 1;
             s->setFault("start-queryMoney", fault);
         },
         -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(sim_);
        run([&](bool& called) {
                EXPECT_CALL(*delegate_,
                            onQueryMyAccountBalanceResult(IsResult(c.code, c.message), std::shared_ptr<BalanceInfo>()))
                    .WillOnce([&] { called = true; });
            },
            [](XRProtocol& p) { p.queryMyAccountBalance(); });
    }
}
