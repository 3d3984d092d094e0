/*
 * Tests for LoanReplyParser, which turns loan list items, loan detail replies, banners, product
 * files, invest records, available red envelopes and the user's own investments into LoanInfo,
 * LoanDetail and related records. The tests cover status remapping, progress formatting,
 * red-envelope type bits, splitting term text into a count and a unit, and stripping yuan suffixes
 * from money. They also cover a deadline fixed at parse time from the main run loop's wall clock
 * plus the reply's millisecond countdown. The time zone and a test clock are pinned so the
 * deadline arithmetic can be compared exactly.
 */
#include "core/models/records/LoanReplyParser.h"

#include "platform/base/RunLoop.h"
#include "tests/support/LogCapture.h"

#include "tests/support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Json = nlohmann::json;

// A list item carrying status 302, the string progress "87.5" and loanpic "0,2".
const Json kListItem = Json::parse(R"({
    "loanid": 1024, "title": "车贷宝 2016-05期", "progress": "87.5", "interest": 12.5,
    "beginamount": "100", "classify": 1, "termCount": 12, "term": "个月", "loanpic": "0,2",
    "status": 302, "statusName": "还款中", "salesRate": 0.5, "type": 3
})");

const Json kLoanDetailReply = Json::parse(R"({
    "statusCode": 0, "statusMessage": "", "loanid": 1024, "title": "车贷宝 2016-05期",
    "progress": 35, "interest": "12.50", "term": "12个月", "status": 301, "statusName": "预售中",
    "beginamount": 100, "classify": 0, "isWay": "1", "borrowid": 88, "amount": "500000元",
    "safetype": "本息保障", "repaytype": "等额本息", "repayNumber": "12", "monthlyamount": "44424.40",
    "prepayment": "不允许提前还款", "subjectamount": "5000元", "increaseamount": 100,
    "limitmoney": "50000", "countdownName": "距离开标", "countdownNumber": 90000,
    "interestStartTime": "2016-05-01", "interestEndTime": "2017-05-01",
    "raiseStartTime": "2016-04-20 10:00:00", "raiseEndTime": "2016-04-30 10:00:00",
    "debtClosedDays": "30", "contractName": "借款协议", "salesRate": 0
})");

TEST(LoanReplyParserTest, ListItem) {
    auto loan = LoanReplyParser::loanInfo(kListItem);
    EXPECT_EQ(loan->loanId, 1024);
    EXPECT_EQ(loan->title, "车贷宝 2016-05期");
    EXPECT_EQ(loan->progress, 87.5);
    // progressStr shows progress with one decimal and a percent sign: 87.5 gives "87.5%", and 35
    // gives "35.0%" in the detail test.
    EXPECT_EQ(loan->progressStr, "87.5%");
    EXPECT_EQ(loan->interest, 12.5);
    EXPECT_EQ(loan->startAmount, 100);
    EXPECT_EQ(loan->classify, 1);
    EXPECT_EQ(loan->termCount, 12);
    EXPECT_EQ(loan->term, "个月");
    // loanpic "0,2" yields 1 | 4, one bit for each listed index.
    EXPECT_EQ(loan->redEnvelopeTypes, 1 | 4);
    // The raw status 302 is reported as 500.
    EXPECT_EQ(loan->status(), 500);
    EXPECT_EQ(loan->statusName, "还款中");
    EXPECT_EQ(loan->salesRate, 0.5);
    EXPECT_EQ(loan->type, 0); // the list does not carry the type
}

TEST(LoanReplyParserTest, ListStatusIsMapped) {
    // 300 and 301 are kept. 302, 400, 500 and 600 all become 500. Other values, such as 200 and
    // null, become 0. The string "301" is parsed like the number.
    const std::pair<Json, std::int32_t> cases[] = {
        {300, 300}, {301, 301}, {302, 500}, {400, 500}, {500, 500},
        {600, 500}, {200, 0},   {"301", 301}, {nullptr, 0},
    };
    for (const auto& [status, expected] : cases) {
        Json item = kListItem;
        item["status"] = status;
        item["progress"] = 10;
        EXPECT_EQ(LoanReplyParser::loanInfo(item)->status(), expected) << status.dump();
    }
}

TEST(LoanReplyParserTest, DetailFillsTheDetailAndItsBase) {
    TimeZoneScope utc("UTC");
    auto clock = base::RunLoop::main().useTestClock();
    // now is the test clock's wall time in seconds as a double, read before parsing.
    const double now = std::chrono::duration<double>(clock->wallNow().time_since_epoch()).count();

    // loanDetail fills the detail and its base LoanInfo from one reply.
    auto detail = LoanReplyParser::loanDetail(kLoanDetailReply);
    const LoanInfo& base = *detail->baseInfo();
    EXPECT_EQ(base.loanId, 1024);
    EXPECT_EQ(base.progressStr, "35.0%");
    EXPECT_EQ(base.interest, 12.5);
    EXPECT_EQ(base.termCount, 12);
    // The term "12个月" splits into termCount 12 and the unit text.
    EXPECT_EQ(base.term, "个月");
    EXPECT_EQ(base.status(), 301);
    EXPECT_EQ(base.statusName, "预售中");
    EXPECT_EQ(base.startAmount, 100);
    // With isWay "1", the type bits are 2.
    EXPECT_EQ(base.redEnvelopeTypes, 2);

    EXPECT_TRUE(detail->hasDetail());
    // "500000元" has its suffix stripped and becomes 500000.0.
    EXPECT_EQ(detail->totalAmount, 500000.0);
    EXPECT_EQ(detail->subjectAmount, 5000.0);
    EXPECT_EQ(detail->subjectAmountCents(), 500000);
    EXPECT_EQ(detail->safeType, "本息保障");
    EXPECT_EQ(detail->repayType, "等额本息");
    EXPECT_EQ(detail->repayNumber, "12");
    EXPECT_EQ(detail->monthlyAmount, "44424.40");
    EXPECT_EQ(detail->prepayment, "不允许提前还款");
    EXPECT_EQ(detail->increaseAmount, 100);
    EXPECT_EQ(detail->maxInvestLimit, 50000.0);
    EXPECT_EQ(detail->countdownName, "距离开标");
    EXPECT_EQ(detail->countdownNumber, 90000);
    // countdownNumber 90000 ms adds 90 s to now.
    EXPECT_EQ(detail->deadline, now + 90.0);
    EXPECT_EQ(detail->interestBeginTime, "2016-05-01");
    EXPECT_EQ(detail->interestEndTime, "2017-05-01");
    EXPECT_EQ(detail->raiseBeginTime, "2016-04-20 10:00:00");
    EXPECT_EQ(detail->raiseEndTime, "2016-04-30 10:00:00");
    EXPECT_EQ(detail->debtCloseDays, "30");
    EXPECT_EQ(detail->contractName, "借款协议");
    EXPECT_EQ(detail->rate, 0.0);
    // The reply has no product info or use, so they stay null and empty.
    EXPECT_EQ(detail->productInfo, nullptr);
    EXPECT_EQ(detail->use, "");

    // Advancing the clock does not move the deadline, because an absolute time is stored.
    clock->advance(std::chrono::seconds(30));
    EXPECT_EQ(detail->deadline, now + 90.0); // fixed when the reply was read
}

TEST(LoanReplyParserTest, DeadlineKeepsTheMillisecondsOfTheCountdown) {
    TimeZoneScope utc("UTC");
    auto clock = base::RunLoop::main().useTestClock();
    // The wall time is 1700000000.25 s and the string countdown is 1500 ms, giving 1700000001.75.
    // Unlike the debt detail, the fraction of a second is kept.
    clock->setWallTime(base::WallTime(std::chrono::milliseconds(1'700'000'000'250)));
    Json reply = kLoanDetailReply;
    reply["countdownNumber"] = "1500";
    EXPECT_DOUBLE_EQ(LoanReplyParser::loanDetail(reply)->deadline, 1'700'000'001.75);
}

TEST(LoanReplyParserTest, DeadlineIsInTheTimeBaseOfTheCountdowns) {
    // The countdowns subtract TimeUtils::date(), which carries the zone's
    // offset: the deadline must carry it too (UTC+8: eight hours).
    TimeZoneScope shanghai("Asia/Shanghai");
    auto clock = base::RunLoop::main().useTestClock();
    clock->setWallTime(base::WallTime(std::chrono::seconds(1'700'000'000)));
    Json reply = kLoanDetailReply;
    reply["countdownNumber"] = 90000;
    // The deadline is 1700000000 plus 28800 s for the offset plus 90 s, which is 1700028890.
    EXPECT_DOUBLE_EQ(LoanReplyParser::loanDetail(reply)->deadline, 1'700'000'000.0 + 8 * 3600 + 90);
}

TEST(LoanReplyParserTest, TermSplitsIntoCountAndUnit) {
    struct Case {
        Json term;
        std::int32_t count;
        std::string unit;
    };
    // A leading run of digits becomes the count, and every occurrence of those digits is removed
    // from the unit. Text that does not start with digits gives count 0 and is kept whole. Null
    // gives 0 and an empty unit. A bare number gives the count with an empty unit. An oversized
    // count is clamped to the int32 maximum.
    const Case cases[] = {
        {"12个月", 12, "个月"},
        {"30天", 30, "天"},
        {"1个月1期", 1, "个月期"}, // every occurrence of the digits goes
        {"约30天", 0, "约30天"},
        {"", 0, ""},
        {nullptr, 0, ""},
        {6, 6, ""},
        {"99999999999个月", std::numeric_limits<std::int32_t>::max(), "个月"},
    };
    for (const auto& c : cases) {
        Json reply = kLoanDetailReply;
        reply["term"] = c.term;
        auto base = LoanReplyParser::loanDetail(reply)->baseInfo();
        EXPECT_EQ(base->termCount, c.count) << c.term.dump();
        EXPECT_EQ(base->term, c.unit) << c.term.dump();
    }
}

TEST(LoanReplyParserTest, MissingOrEmptyMoneyIsZero) {
    Json reply = kLoanDetailReply;
    // An empty amount and a missing subjectamount both read as 0.
    reply["amount"] = "";
    reply.erase("subjectamount");
    auto detail = LoanReplyParser::loanDetail(reply);
    EXPECT_EQ(detail->totalAmount, 0.0);
    EXPECT_EQ(detail->subjectAmount, 0.0);
}

TEST(LoanReplyParserTest, BannerAndDocument) {
    auto banner = LoanReplyParser::bannerInfo(
        {{"bannerurl", "https://img.example.cn/banner/1.png"}, {"link", "https://www.example.cn/act/618"}});
    EXPECT_EQ(banner->bannerUrl, "https://img.example.cn/banner/1.png");
    EXPECT_EQ(banner->link, "https://www.example.cn/act/618");

    // productFileInfo maps filename to fileName and path to filepath.
    auto file = LoanReplyParser::productFileInfo({{"filename", "借款合同.pdf"}, {"path", "/files/1024/contract.pdf"}});
    EXPECT_EQ(file->fileName, "借款合同.pdf");
    EXPECT_EQ(file->filepath, "/files/1024/contract.pdf");
}

TEST(LoanReplyParserTest, InvestRecordBelongsToTheRequestedLoan) {
    // The item's own loanid, 9, is ignored; the record takes the loan id passed in, 1024, into
    // loadId.
    auto record = LoanReplyParser::investRecord(
        {{"investor", "王**"}, {"createtime", "2016-05-02 09:15:33"}, {"amount", "1,000.00元"}, {"loanid", 9}}, 1024);
    EXPECT_EQ(record->loadId, 1024);
    EXPECT_EQ(record->investor, "王**");
    EXPECT_EQ(record->createDateTime, "2016-05-02 09:15:33");
    // The yuan suffix is stripped, but the thousands comma stays because amount is kept as text.
    EXPECT_EQ(record->amount, "1,000.00");
}

TEST(LoanReplyParserTest, AvailableRedEnvelope) {
    const Json item = Json::parse(R"({
        "id": 3001, "amount": "50", "requirement": 5000, "way": 1, "userange": "全部产品",
        "recievedate": "2016-05-01 10:00:00", "startdate": "2016-05-01 10:00:00",
        "enddate": "2016-06-01 10:00:00", "name": "新手加息券", "status": "未使用"
    })");
    auto envelope = LoanReplyParser::availableRedEnvelope(item);
    // The numeric id 3001 is stored as the string "3001".
    EXPECT_EQ(envelope->redId, "3001");
    EXPECT_EQ(envelope->amount, 50.0);
    // The requirement of 5000 is 500000 cents.
    EXPECT_EQ(envelope->requirementCents(), 500000);
    // Here the way is numeric and 1 maps to kind 2; name strings are not what this parser reads.
    EXPECT_EQ(envelope->type, 2);
    EXPECT_EQ(envelope->usageRange, "全部产品");
    EXPECT_EQ(envelope->receiveDate, "2016-05-01 10:00:00");
    EXPECT_EQ(envelope->beginDate, "2016-05-01 10:00:00"); // whole text here
    EXPECT_EQ(envelope->endDate, "2016-06-01 10:00:00");
    // name and status are present in the item but are not read, so they stay empty.
    EXPECT_EQ(envelope->name, "");
    EXPECT_EQ(envelope->status, "");

    // An item without an id leaves redId unset.
    EXPECT_EQ(LoanReplyParser::availableRedEnvelope(Json::object())->redId, std::nullopt);
}

TEST(LoanReplyParserTest, UnknownWayGivesNoKindAndAWarning) {
    Json item = {{"id", "3002"}, {"way", 5}};
    LogCapture log;
    // The unknown way 5 gives kind 0, and the warning quotes the number.
    EXPECT_EQ(LoanReplyParser::availableRedEnvelope(item)->type, 0);
    EXPECT_NE(log.text().find("Unknown red envelope way: 5"), std::string::npos);
}

TEST(LoanReplyParserTest, OwnInvestmentFillsItsLoan) {
    const Json item = Json::parse(R"({
        "id": 5501, "endtime": "2017-05-01", "investamount": "10000", "investdate": "2016-05-02",
        "netincome": 312.5, "nextamount": "104.17", "nextrepaydate": "2016-06-01",
        "producttype": "车贷", "repayedamount": 0, "loanid": 1024, "title": "车贷宝 2016-05期",
        "interest": 12.5, "progress": 100, "status": "还款中", "term": "12", "type": 3,
        "amount": "500000元", "repaytype": "等额本息", "safetype": "本息保障", "subjectamount": "0元"
    })");
    // investInfo fills the investment plus its nested LoanDetail and LoanInfo from one flat item.
    auto invest = LoanReplyParser::investInfo(item);
    EXPECT_EQ(invest->investId, 5501);
    EXPECT_EQ(invest->endDate, "2017-05-01");
    EXPECT_EQ(invest->investAmount, 10000.0);
    EXPECT_EQ(invest->investDate, "2016-05-02");
    EXPECT_EQ(invest->netIncome, 312.5);
    EXPECT_EQ(invest->nextAmount, 104.17);
    EXPECT_EQ(invest->nextRepayDate, "2016-06-01");
    EXPECT_EQ(invest->productType, "车贷");
    EXPECT_EQ(invest->repayedAmount, 0.0);

    const LoanDetail& loan = *invest->loanInfo();
    EXPECT_EQ(loan.totalAmount, 500000.0);
    EXPECT_EQ(loan.repayType, "等额本息");
    EXPECT_EQ(loan.safeType, "本息保障");
    // "0元" becomes 0.0.
    EXPECT_EQ(loan.subjectAmount, 0.0);
    // hasDetail stays false, as with other list-level fills.
    EXPECT_FALSE(loan.hasDetail());

    const LoanInfo& base = *loan.baseInfo();
    EXPECT_EQ(base.loanId, 1024);
    EXPECT_EQ(base.title, "车贷宝 2016-05期");
    EXPECT_EQ(base.interest, 12.5);
    EXPECT_EQ(base.progress, 100.0);
    // progressStr stays empty here even though progress is set, unlike list items.
    EXPECT_EQ(base.progressStr, "");
    EXPECT_EQ(base.statusName, "还款中");
    // The plain numeric term "12" gives termCount 12.
    EXPECT_EQ(base.termCount, 12);
    EXPECT_EQ(base.type, 3);
}

} // namespace
