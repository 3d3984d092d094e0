/*
 * Tests for DebtReplyParser, which turns transfer-market items, the user's own transfer items,
 * debt detail replies, agreements and transfer settings into DebtInfo records nested with
 * LoanDetail and LoanInfo. The same DebtInfo is filled differently by each entry point. Market
 * items keep the raw status and leave value and termCount unset. Own items fill those texts, with
 * empty strings when missing, and map status to a category. Detail replies compute an absolute
 * deadline from the main run loop's wall clock, so a pinned time zone and a test clock keep that
 * value exact.
 */
#include "core/models/records/DebtReplyParser.h"

#include "platform/base/RunLoop.h"

#include "tests/support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Json = nlohmann::json;

// A market list item whose soldprice carries a yuan suffix.
const Json kMarketItem = Json::parse(R"({
    "debtid": 31, "loanid": 1024, "borrowid": 88, "type": 3, "title": "车贷宝 2016-05期",
    "annualinterestrate": "12.50", "lefttermcount": 9, "soldprice": "9800.00元",
    "nextamount": "850.00", "repaytype": "等额本息", "status": 200,
    "tobetotalcollection": "10650.5", "fee": "9.80"
})");

const Json kOwnItem = Json::parse(R"({
    "debtid": 31, "annualinterestrate": "12.50", "lefttermcount": "9", "soldprice": "9800.00元",
    "nextrepaydate": "2016-06-01", "value": "10000元", "nextamount": "850.00", "isTransferred": 1,
    "fee": "9.80", "status": 200, "loanid": 1024, "title": "车贷宝 2016-05期", "type": 3,
    "borrowid": 88, "repaytype": "等额本息", "tradeTime": "2016-05-20 14:00:00",
    "investTime": "2016-05-02 09:15:33", "toBeCollectedInterest": 650.5,
    "toBeCollectedPrincipal": 10000, "collectedPrincipal": "0", "collectedInterest": 104.17
})");

const Json kDetailReply = Json::parse(R"({
    "statusCode": 0, "investorUserId": 2048, "loanid": 1024, "loantitle": "车贷宝 2016-05期",
    "beginamount": 100, "interestEndTime": "2017-05-01", "debtValue": "10000.00",
    "debtDeadlineCount": 9, "payAmount": "9800.00", "debtExpectedRate": 13.2,
    "debtExpectedEarning": 1050.5, "investType": "等额本息", "debtResidueTime": 90500,
    "repayTime": "2017-05-01", "releaseTime": "2016-05-20 14:00:00"
})");

TEST(DebtReplyParserTest, MarketItem) {
    // debtInfo fills the debt and its loan from one flat item.
    auto debt = DebtReplyParser::debtInfo(kMarketItem);
    EXPECT_EQ(debt->debtId, 31);
    EXPECT_EQ(debt->borrowId, 88);
    EXPECT_EQ(debt->annualInterestRate, "12.50");
    EXPECT_EQ(debt->leftTermCount, 9);
    EXPECT_EQ(debt->termCount, std::nullopt);
    // The suffix is stripped but the price stays text; soldPriceCents turns "9800.00" into 980000.
    EXPECT_EQ(debt->soldPrice, "9800.00");
    EXPECT_EQ(debt->soldPriceCents(), 980000);
    // Market items leave the optional value and termCount unset.
    EXPECT_EQ(debt->value, std::nullopt);
    EXPECT_EQ(debt->nextAmount, "850.00");
    EXPECT_EQ(debt->status, 200); // unmapped
    // earnings is read from tobetotalcollection.
    EXPECT_EQ(debt->earnings, 10650.5);
    EXPECT_EQ(debt->fee, "9.80");
    EXPECT_EQ(debt->loanInfo()->repayType, "等额本息");
    // hasDetail stays false because only list-level loan fields were filled.
    EXPECT_FALSE(debt->loanInfo()->hasDetail());
    EXPECT_EQ(debt->loanInfo()->baseInfo()->loanId, 1024);
    EXPECT_EQ(debt->loanInfo()->baseInfo()->type, 3);
    EXPECT_EQ(debt->loanInfo()->baseInfo()->title, "车贷宝 2016-05期");

    // Copied so that the shared fixture stays intact for the other tests.
    Json item = kMarketItem;
    item.erase("soldprice");
    // A missing soldprice gives nullopt here, unlike own items, which give an empty string.
    EXPECT_EQ(DebtReplyParser::debtInfo(item)->soldPrice, std::nullopt);
}

TEST(DebtReplyParserTest, OwnItem) {
    // The second argument is the category the caller asked for; OwnItemCategory shows when it is
    // used.
    auto trade = DebtReplyParser::debtTradeInfo(kOwnItem, 6);
    EXPECT_EQ(trade->tradeDate, "2016-05-20 14:00:00");
    EXPECT_EQ(trade->investDate, "2016-05-02 09:15:33");
    EXPECT_EQ(trade->incomingInterest, 650.5);
    EXPECT_EQ(trade->incomingPrincipal, 10000.0);
    EXPECT_EQ(trade->receivedPrincipal, 0.0);
    EXPECT_EQ(trade->receivedInterest, 104.17);

    const DebtInfo& debt = *trade->debtInfo();
    EXPECT_EQ(debt.debtId, 31);
    EXPECT_EQ(debt.annualInterestRate, "12.50");
    EXPECT_EQ(debt.leftTermCount, 9);
    // termCount keeps the raw text "9" of lefttermcount, while leftTermCount parses the same text
    // to 9.
    EXPECT_EQ(debt.termCount, "9");
    EXPECT_EQ(debt.soldPrice, "9800.00");
    EXPECT_EQ(debt.nextRepayDate, "2016-06-01");
    // "10000元" becomes "10000", which is 1000000 cents.
    EXPECT_EQ(debt.value, "10000");
    EXPECT_EQ(debt.valueCents(), 1000000);
    EXPECT_EQ(debt.nextAmount, "850.00");
    EXPECT_EQ(debt.canBeTrasfer, 1);
    EXPECT_EQ(debt.fee, "9.80");
    // The raw status 200 becomes category 2 for own items.
    EXPECT_EQ(debt.status, 2);

    const LoanDetail& loan = *debt.loanInfo();
    EXPECT_EQ(loan.borrowId, 88);
    // Own items mark their loan as having detail, unlike market items.
    EXPECT_TRUE(loan.hasDetail());
    EXPECT_EQ(loan.repayType, "等额本息");
    EXPECT_EQ(loan.baseInfo()->loanId, 1024);
    EXPECT_EQ(loan.baseInfo()->title, "车贷宝 2016-05期");
    EXPECT_EQ(loan.baseInfo()->status(), 200); // the loan keeps the raw number
    EXPECT_EQ(loan.baseInfo()->type, 3);
}

TEST(DebtReplyParserTest, OwnItemMissingPricesAreEmptyTexts) {
    Json item = kOwnItem;
    item.erase("soldprice");
    item.erase("value");
    auto debt = DebtReplyParser::debtTradeInfo(item, 1)->debtInfo();
    // For own items, missing prices become empty strings rather than nullopt.
    EXPECT_EQ(debt->soldPrice, "");
    EXPECT_EQ(debt->value, "");
}

TEST(DebtReplyParserTest, OwnItemCategory) {
    struct Case {
        Json status;
        std::uint64_t asked;
        std::int64_t category;
    };
    // Status 200 gives 2, and 300 as a number or a string gives 4, whatever was asked. Any other
    // value, including 100 and null, gives back the asked category.
    const Case cases[] = {
        {200, 8, 2}, {300, 1, 4}, {"300", 6, 4}, {100, 8, 8}, {100, 6, 6}, {nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        Json item = kOwnItem;
        item["status"] = c.status;
        EXPECT_EQ(DebtReplyParser::debtTradeInfo(item, c.asked)->debtInfo()->status, c.category)
            << c.status.dump() << " asked " << c.asked;
    }
}

TEST(DebtReplyParserTest, DetailFillsEveryLevel) {
    // Pinning UTC and the wall time at 1700000000.7 s makes the computed deadline exact.
    TimeZoneScope utc("UTC");
    auto clock = base::RunLoop::main().useTestClock();
    clock->setWallTime(base::WallTime(std::chrono::milliseconds(1'700'000'000'700)));

    // The reply has no debt id, so 31 is passed in and becomes debtId.
    auto detail = DebtReplyParser::debtDetail(kDetailReply, 31);
    EXPECT_EQ(detail->investorUserId, 2048);
    EXPECT_EQ(detail->payAmount, 9800.0);
    EXPECT_EQ(detail->payAmountCents(), 980000);
    EXPECT_EQ(detail->expectedRate, 13.2);
    EXPECT_EQ(detail->expectedEarning, 1050.5);
    EXPECT_EQ(detail->investType, "等额本息");
    // subscribeLeftTime keeps the raw millisecond count, 90500.
    EXPECT_EQ(detail->subscribeLeftTime, 90500);
    // 1700000000.7 + 90 (the 500 ms are dropped), cut to whole seconds.
    EXPECT_EQ(detail->deadline, 1'700'000'090);
    EXPECT_EQ(detail->repayDate, "2017-05-01");
    EXPECT_EQ(detail->releaseDate, "2016-05-20 14:00:00");

    const DebtInfo& debt = *detail->baseInfo();
    EXPECT_EQ(debt.debtId, 31);
    // value keeps debtValue as text, decimals included.
    EXPECT_EQ(debt.value, "10000.00");
    EXPECT_EQ(debt.leftTermCount, 9);
    EXPECT_EQ(debt.termCount, std::nullopt);
    EXPECT_EQ(debt.soldPrice, std::nullopt);
    // borrowId is 0 because the detail reply has no borrowid key.
    EXPECT_EQ(debt.borrowId, 0);
    EXPECT_EQ(debt.loanInfo()->interestEndTime, "2017-05-01");
    EXPECT_EQ(debt.loanInfo()->baseInfo()->loanId, 1024);
    EXPECT_EQ(debt.loanInfo()->baseInfo()->title, "车贷宝 2016-05期");
    // The nested loan gets interestEndTime and startAmount from the same flat reply.
    EXPECT_EQ(debt.loanInfo()->baseInfo()->startAmount, 100);

    // The investment model's merge with the cached market record.
    detail->baseInfo()->merge(DebtReplyParser::debtInfo(kMarketItem));
    // debt is a reference to the merged object. The fields the detail lacked, such as soldPrice,
    // status and the loan's repayType, now come from the market record.
    EXPECT_EQ(debt.soldPrice, "9800.00");
    EXPECT_EQ(debt.status, 200);
    EXPECT_EQ(debt.loanInfo()->repayType, "等额本息");
}

TEST(DebtReplyParserTest, AgreementAndSettings) {
    // debtAgreementInfo copies both texts unchanged.
    auto agreement = DebtReplyParser::debtAgreementInfo(
        {{"contractTitle", "债权转让协议"}, {"url", "https://www.example.cn/agreement/31.html"}});
    EXPECT_EQ(agreement->contractTitle, "债权转让协议");
    EXPECT_EQ(agreement->url, "https://www.example.cn/agreement/31.html");

    // Settings keys are read as they stand, and each may be a string or a number. dzje,
    // 5000000000, needs 64 bits.
    auto configs = DebtReplyParser::systemConfigs(Json::parse(R"({
        "fee": "0.5", "feemax": 100, "feemin": 1, "diccountratemax": 100, "diccountratemin": "90",
        "gmsxhbdyts": 30, "hkjsbdyts": "3", "qtje": 100, "dzje": 5000000000
    })"));
    EXPECT_EQ(configs->transferFee, 0.5);
    EXPECT_EQ(configs->maxFee, 100.0);
    EXPECT_EQ(configs->minFee, 1.0);
    EXPECT_EQ(configs->maxDiscountRate, 100.0);
    EXPECT_EQ(configs->minDiscountRate, 90.0);
    EXPECT_EQ(configs->minDaysAfterBought, 30);
    EXPECT_EQ(configs->minDaysBeforeEndRepay, 3);
    EXPECT_EQ(configs->beginInvestAmount, 100);
    EXPECT_EQ(configs->increaseInvestAmount, 5000000000LL);
}

} // namespace
