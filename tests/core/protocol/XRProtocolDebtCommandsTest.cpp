/*
 * Checks the debt-transfer commands of XRProtocol against the simulated server: the market list,
 * one debt's detail, the user's own debts, selling and withdrawing a debt, the transfer agreement
 * and the system settings. A reply queued with queueReply replaces the simulator's data for one
 * command. The tests then follow the parsed DebtInfo into its nested LoanInfo and base record. The
 * detail test pins the wall clock so that a deadline derived from the current time can be checked
 * exactly. The last test makes every command fail and checks what each callback carries.
 */
#include "core/foundation/TimeUtils.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/SystemConfigs.h"
#include "tests/core/protocol/CommandTest.h"

#include <cmath>

using ::testing::_;
using ::testing::IsEmpty;

class DebtCommandsTest : public CommandTest {};

TEST_F(DebtCommandsTest, RequestBodiesCarryTheirFields) {
    // queryDebtList sends its third argument as searchtype, together with a searchname of 50.
    // queryMyDebt turns its third argument into a different searchtype, 6 into 19 and 8 into 21,
    // and does not send its fourth argument.
    const BodyCase cases[] = {
        {"searchDebtList", [](XRProtocol& p) { p.queryDebtList(2, 10, 1); },
         {{"pageno", 2}, {"pagesize", 10}, {"searchname", 50}, {"searchtype", 1}}, false},
        {"searchDebtDetail", [](XRProtocol& p) { p.queryDebtDetail(7002); }, {{"debtid", 7002}}, false},
        {"searchMyDebtList", [](XRProtocol& p) { p.queryMyDebt(1, 12, 6, 1); },
         {{"pageno", 1}, {"pagesize", 12}, {"searchtype", 19}}},
        {"searchMyDebtList", [](XRProtocol& p) { p.queryMyDebt(1, 12, 8, 1); },
         {{"pageno", 1}, {"pagesize", 12}, {"searchtype", 21}}},
        {"sellDebt", [](XRProtocol& p) { p.sellDebt(7001, 9950.5); }, {{"debtid", 7001}, {"discount", 9950.5}}},
        {"unsellDebt", [](XRProtocol& p) { p.undoDebtSell(7002); }, {{"debtid", 7002}}},
        {"getDebtAgreement", [](XRProtocol& p) { p.queryDebtAgreementInfo("7002"); }, {{"debtid", "7002"}}},
        {"searchSys", [](XRProtocol& p) { p.querySystemConfig(); }, Json::object(), false},
    };
    expectBodies(cases);
}

TEST_F(DebtCommandsTest, MarketListFillsTheDebtAndItsLoan) {
    // The first record carries loan fields that must end up in the nested loan and base records.
    // The second record carries only a sold price with text after the number.
    sim_->queueReply("searchDebtList", Json::parse(R"({"statusCode":0,"totalrows":21,"debtList":[
        {"debtid":7010,"loanid":1003,"borrowid":20040,"type":0,"title":"房贷通 H021","annualinterestrate":"10.5",
         "lefttermcount":5,"nextamount":"43.75","repaytype":"按月付息，到期还本","status":200,
         "tobetotalcollection":5218.75,"fee":"9.90"},
        {"debtid":7011,"loanid":1004,"soldprice":"4950.00元","status":300}]})"));
    List<DebtInfo> debts;
    run([&](bool& called) {
            // The 21 is the reply's totalrows. The 3 is the third argument of queryDebtList(1, 10,
            // 3), returned unchanged.
            EXPECT_CALL(*delegate_, onQueryDebtListResult(IsResult(0, ""), 21, _, 3))
                .WillOnce([&](const Result&, std::int32_t, const List<DebtInfo>& list, std::int64_t) {
                    debts = list, called = true;
                });
        },
        [](XRProtocol& p) { p.queryDebtList(1, 10, 3); });
    ASSERT_EQ(debts.size(), 2u);
    EXPECT_EQ(debts[0]->debtId, 7010);
    EXPECT_EQ(debts[0]->status, 200);
    // Fields absent from the reply stay nullopt rather than becoming empty values.
    EXPECT_EQ(debts[0]->soldPrice, std::nullopt);
    EXPECT_EQ(debts[0]->termCount, std::nullopt);
    EXPECT_EQ(debts[0]->loanInfo()->repayType, "按月付息，到期还本");
    EXPECT_EQ(debts[0]->loanInfo()->baseInfo()->title, "房贷通 H021");
    // The text after 4950.00 is stripped from the sold price.
    EXPECT_EQ(debts[1]->soldPrice, std::optional<std::string>("4950.00"));
}

TEST_F(DebtCommandsTest, DetailIsForTheRequestedDebtWithItsDeadline) {
    // The test clock fixes the wall time, so a deadline computed from the current time plus the
    // time left can be compared exactly.
    auto clock = base::RunLoop::main().useTestClock();
    clock->setWallTime(base::WallTime(std::chrono::seconds(1'478'570'400)));
    std::shared_ptr<DebtDetail> detail;
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryDebtDetailResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<DebtDetail>& got) { detail = got, called = true; });
        },
        [](XRProtocol& p) { p.queryDebtDetail(7010); });
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->baseInfo()->debtId, 7010);
    EXPECT_EQ(detail->investorUserId, 10057);
    EXPECT_EQ(detail->baseInfo()->loanInfo()->baseInfo()->title, "稳健宝 B017");
    // Amounts are held in cents, so 495'000 stands for 4950.00.
    EXPECT_EQ(detail->payAmountCents(), 495'000);
    EXPECT_EQ(detail->subscribeLeftTime, 172'800'500);
    // 172800.5 seconds left: the half second is dropped.
    const double now = TimeUtils::timeIntervalSince1970(TimeUtils::date());
    EXPECT_EQ(detail->deadline, static_cast<std::int64_t>(std::trunc(now + 172'800)));
}

TEST_F(DebtCommandsTest, OwnDebtsTakeTheirCategoryFromTheStatus) {
    // A soldprice of "" must stay an empty string, unlike a missing one. The value field carries
    // text after its number.
    sim_->queueReply("searchMyDebtList", Json::parse(R"({"statusCode":0,"totalrows":3,"debtList":[
        {"debtid":7001,"lefttermcount":4,"soldprice":"","value":"10000.00元","status":100},
        {"debtid":7002,"status":200,"tradeTime":"2016-11-09 10:00:00","toBeCollectedInterest":42.5},
        {"debtid":7003,"status":300}]})"));
    List<DebtTradeInfo> trades;
    run([&](bool& called) {
            // The 8u is the category the caller asked for and the trailing 2 is its fourth
            // argument; both are echoed. The 3 is the reply's totalrows.
            EXPECT_CALL(*delegate_, onQueryMyDebtResult(IsResult(0, ""), 8u, 3, _, 2))
                .WillOnce([&](const Result&, std::uint64_t, std::int32_t, const List<DebtTradeInfo>& list,
                              std::int64_t) { trades = list, called = true; });
        },
        [](XRProtocol& p) { p.queryMyDebt(1, 12, 8, 2); });
    ASSERT_EQ(trades.size(), 3u);
    const std::int64_t categories[] = {8, 2, 4}; // status 100 keeps the asked bits; 200 → 2; 300 → 4
    for (std::size_t i = 0; i < trades.size(); ++i)
        EXPECT_EQ(trades[i]->debtInfo()->status, categories[i]) << "item " << i;
    // Only the debt's status is replaced by the category. The nested loan base record keeps the
    // raw 200.
    EXPECT_EQ(trades[1]->debtInfo()->loanInfo()->baseInfo()->status(), 200);
    EXPECT_EQ(trades[0]->debtInfo()->soldPrice, std::optional<std::string>(""));
    // The text "10000.00" with its trailing text becomes 1'000'000 cents.
    EXPECT_EQ(trades[0]->debtInfo()->valueCents(), 1'000'000);
    // lefttermcount arrives as a number but is stored as the string "4".
    EXPECT_EQ(trades[0]->debtInfo()->termCount, std::optional<std::string>("4"));
    EXPECT_EQ(trades[1]->tradeDate, "2016-11-09 10:00:00");
    EXPECT_DOUBLE_EQ(trades[1]->incomingInterest, 42.5);
}

TEST_F(DebtCommandsTest, AgreementAndSettingsBecomeRecords) {
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryDebtAgreementResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<DebtAgreementInfo>& info) {
                    ASSERT_TRUE(info);
                    EXPECT_EQ(info->contractTitle, "债权转让协议");
                    EXPECT_EQ(info->url, sim_->baseUrl() + "static/agreement/zqzr.html");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryDebtAgreementInfo(7002); });
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQuerySystemConfigResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<SystemConfigs>& config) {
                    ASSERT_TRUE(config);
                    EXPECT_DOUBLE_EQ(config->transferFee, 0.2);
                    EXPECT_DOUBLE_EQ(config->minDiscountRate, 90.0);
                    EXPECT_EQ(config->minDaysAfterBought, 30);
                    EXPECT_EQ(config->increaseInvestAmount, 100);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.querySystemConfig(); });
}

TEST_F(DebtCommandsTest, FailuresCallBackWithNothingAndTheCallersArguments) {
    // Each of the seven commands fails once. The callbacks carry status 500, zero counts, empty
    // lists or null records, plus the caller's own arguments: 4 from queryDebtList, 6 and 5 from
    // queryMyDebt, and the debt ids given to sellDebt and undoDebtSell.
    for (const char* command : {"searchDebtList", "searchDebtDetail", "searchMyDebtList", "sellDebt", "unsellDebt",
                                "getDebtAgreement", "searchSys"})
        failNext(command);
    const auto failed = IsResult(500, "系统繁忙");
    int calls = 0;
    const auto count = [&] { ++calls; };
    EXPECT_CALL(*delegate_, onQueryDebtListResult(failed, 0, IsEmpty(), 4)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryDebtDetailResult(failed, std::shared_ptr<DebtDetail>())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyDebtResult(failed, 6u, 0, IsEmpty(), 5)).WillOnce(count);
    EXPECT_CALL(*delegate_, sellDebtResult(failed, 7001)).WillOnce(count);
    EXPECT_CALL(*delegate_, unSellDebtResult(failed, 7002)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryDebtAgreementResult(failed, std::shared_ptr<DebtAgreementInfo>())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQuerySystemConfigResult(failed, std::shared_ptr<SystemConfigs>())).WillOnce(count);
    protocol_->queryDebtList(1, 10, 4);
    protocol_->queryDebtDetail(7010);
    protocol_->queryMyDebt(1, 12, 6, 5);
    protocol_->sellDebt(7001, 9950.0);
    protocol_->undoDebtSell(7002);
    protocol_->queryDebtAgreementInfo("7002");
    protocol_->querySystemConfig();
    ASSERT_TRUE(await([&] { return calls == 7; }));
}
