/*
 * Tests for AccountReplyParser, which turns decoded JSON replies into account, asset, balance,
 * funds-flow, red-envelope and points records and returns each through a pointer. Each test feeds
 * an nlohmann::json value, either a parsed literal or a brace list, and checks the fields one by
 * one. Together they show that counts and money may arrive as JSON numbers or as numeric strings,
 * that money also has a whole-cents view, and that keys the parser does not read leave their
 * fields at defaults. LogCapture is used to check the warning for an unknown red-envelope kind.
 */
#include "core/models/records/AccountReplyParser.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;

// One flat account reply that mixes numeric strings and JSON numbers so both conversions are
// exercised. It also carries keys such as realname, role and the borrowing totals, which the test
// below shows are not read.
const Json kAccountReply = Json::parse(R"({
    "statusCode": 0, "loginUserId": 2048, "loginname": "zhangsan", "phonenumber": "13812345678",
    "investCount": "3", "isrealname": 1, "bindStatus": 17, "payaccountname": "张三",
    "payaccountstat": "正常", "maxCash": 5000000000, "minCash": "100", "usableCashCount": 2,
    "cardno": "6222****1234", "bankid": "ICBC", "accountbankname": "工商银行",
    "totaltointerest": "1024.50", "totalassertnew": 52000.75, "balamount": "1999.99",
    "investamount": 50000, "frozenamount": 0.25, "principal": "30000", "interest": "850.5",
    "tocollectredmoneyinterest": 12.3,
    "realname": "张三", "idcard": "110101199001011234", "role": 2, "website": "x", "moldId": "m",
    "totalBorrowings": 1, "tobeRepay": 1, "loanedAmount": 1
})");

TEST(AccountReplyParserTest, AccountWithItsAssets) {
    // A single call fills the account and also the asset record reached through assetInfo(), both
    // from the same flat reply.
    auto account = AccountReplyParser::accountInfo(kAccountReply);
    EXPECT_EQ(account->uId, 2048);
    EXPECT_EQ(account->userName, "zhangsan");
    EXPECT_EQ(account->phoneNumber, "13812345678");
    // investCount arrives as the string "3", so string counts are converted to integers.
    EXPECT_EQ(account->investCount, 3);
    EXPECT_EQ(account->authenticateStatus, 1);
    EXPECT_EQ(account->bindStatus, 17);
    EXPECT_EQ(account->payName, "张三");
    EXPECT_EQ(account->payStatus, "正常");
    // 5000000000 is beyond 32-bit range, so the LL literal checks that maxCash keeps the full
    // value.
    EXPECT_EQ(account->maxCash, 5000000000LL);
    EXPECT_EQ(account->minCash, 100);
    EXPECT_EQ(account->canCashCount, 2);
    EXPECT_EQ(account->cardId, "6222****1234");
    EXPECT_EQ(account->bankId, "ICBC");
    EXPECT_EQ(account->bankName, "工商银行");
    // No reply fills these.
    EXPECT_EQ(account->realName, "");
    EXPECT_EQ(account->identityNumber, "");
    EXPECT_EQ(account->role, 0);
    EXPECT_EQ(account->website, "");
    EXPECT_EQ(account->moldId, "");

    const AssetInfo& asset = *account->assetInfo();
    EXPECT_EQ(asset.totalInterest, 1024.5);
    EXPECT_EQ(asset.totalAsset, 52000.75);
    EXPECT_EQ(asset.balance, 1999.99);
    // 1999.99 yuan is 199999 cents. The value has no exact binary form, so this checks that the
    // conversion lands on the whole cent.
    EXPECT_EQ(asset.balanceCents(), 199999);
    EXPECT_EQ(asset.totalInvestment, 50000.0);
    EXPECT_EQ(asset.frozen, 0.25);
    EXPECT_EQ(asset.tobeReceivedPrincipal, 30000.0);
    EXPECT_EQ(asset.tobeReceivedInterest, 850.5);
    EXPECT_EQ(asset.tobeReceivedEarningsOfRedEnvelope, 12.3);
    // The reply carries 1 for totalBorrowings, tobeRepay and loanedAmount, yet each stays 0.0, so
    // this parser does not read those keys.
    EXPECT_EQ(asset.totalBorrowings, 0.0);
    EXPECT_EQ(asset.tobeRepay, 0.0);
    EXPECT_EQ(asset.loanedAmount, 0.0);
}

TEST(AccountReplyParserTest, Balance) {
    // AcctBal is given as a string and the other two as numbers; all three end up as doubles.
    auto balance = AccountReplyParser::balanceInfo({{"AcctBal", "2000.24"}, {"FrzBal", 0.25}, {"AvlBal", 1999.99}});
    EXPECT_EQ(balance->acctBalance, 2000.24);
    EXPECT_EQ(balance->frzBalance, 0.25);
    EXPECT_EQ(balance->avaiBalance, 1999.99);
    EXPECT_EQ(balance->avaiBalanceCents(), 199999);
}

TEST(AccountReplyParserTest, FundsFlowKeepsTheDateAndDropsTheYuan) {
    // fundsFlow keeps only the date part of createtime and strips the trailing yuan sign from
    // amount before converting it.
    auto flow = AccountReplyParser::fundsFlow(Json::parse(R"({
        "recordtype": 3, "recordtypename": "投资冻结", "loantitle": "车贷宝 2016-05期",
        "createtime": "2016-05-02 09:15:33", "amount": "100元"
    })"));
    EXPECT_EQ(flow->type, 3);
    EXPECT_EQ(flow->typeName, "投资冻结");
    EXPECT_EQ(flow->target, "车贷宝 2016-05期");
    EXPECT_EQ(flow->tradeDate, "2016-05-02");
    EXPECT_EQ(flow->tradeAmount, 100.0);
    // "100元" becomes 100.0, which is 10000 cents.
    EXPECT_EQ(flow->tradeAmountCents(), 10000);
}

TEST(AccountReplyParserTest, OwnRedEnvelope) {
    const Json item = Json::parse(R"({
        "amount": 50, "recievedate": "2016-05-01 10:00:00", "startdate": "2016-05-01 10:00:00",
        "enddate": "2016-06-01 23:59:59", "userange": "全部产品", "requirement": "5000",
        "way": "代金券", "status": "未使用", "name": "注册红包", "id": 3001
    })");
    auto envelope = AccountReplyParser::redEnvelope(item);
    EXPECT_EQ(envelope->amount, 50.0);
    EXPECT_EQ(envelope->receiveDate, "2016-05-01 10:00:00");
    // beginDate and endDate are cut to the part before the space, while receiveDate above keeps
    // the full text.
    EXPECT_EQ(envelope->beginDate, "2016-05-01");
    EXPECT_EQ(envelope->endDate, "2016-06-01");
    EXPECT_EQ(envelope->usageRange, "全部产品");
    EXPECT_EQ(envelope->requirement, 5000.0);
    // The way name maps to kind 1; the next test lists the whole mapping.
    EXPECT_EQ(envelope->type, 1);
    EXPECT_EQ(envelope->status, "未使用");
    EXPECT_EQ(envelope->name, "注册红包");
    // The item has id 3001, yet redId stays empty, so this parser does not read the id.
    // LoanReplyParser::availableRedEnvelope does read it.
    EXPECT_EQ(envelope->redId, std::nullopt);
}

TEST(AccountReplyParserTest, RedEnvelopeKindByName) {
    // Each known way name maps to kind 1, 2 or 4. An unknown name, null or a non-string value
    // gives 0, so a numeric way is not accepted here.
    const std::pair<Json, std::int64_t> cases[] = {
        {"代金券", 1}, {"加息券", 2}, {"体验金", 4}, {"现金券", 0}, {nullptr, 0}, {1, 0},
    };
    for (const auto& [way, kind] : cases)
        EXPECT_EQ(AccountReplyParser::redEnvelope({{"way", way}})->type, kind) << way.dump();
}

TEST(AccountReplyParserTest, UnknownKindNameIsWarnedAbout) {
    // LogCapture collects log output while it is alive, so the warning text can be searched
    // afterwards.
    LogCapture log;
    EXPECT_EQ(AccountReplyParser::redEnvelope({{"way", "现金券"}})->type, 0);
    // The warning quotes the unknown name itself.
    EXPECT_NE(log.text().find("Unknown red envelope way: 现金券"), std::string::npos);
}

TEST(AccountReplyParserTest, Points) {
    // usedpoints arrives as a string and is converted like the numeric keys.
    auto points = AccountReplyParser::userPoint(
        {{"totalpoints", 1200}, {"usedpoints", "200"}, {"freezepoints", 0}, {"expendpoints", 50}});
    EXPECT_EQ(points->totalPoints, 1200);
    EXPECT_EQ(points->usedPoints, 200);
    EXPECT_EQ(points->freezePoints, 0);
    EXPECT_EQ(points->expendPoints, 50);

    auto record = AccountReplyParser::pointRecord(
        {{"time", "2016-05-02 09:15:33"}, {"pointsname", "投资奖励"}, {"status", "已发放"}, {"points", "100"}});
    // pointRecord keeps the whole time text, unlike the red-envelope dates, which are cut to the
    // date part.
    EXPECT_EQ(record->receivedDate, "2016-05-02 09:15:33");
    EXPECT_EQ(record->pointName, "投资奖励");
    EXPECT_EQ(record->status, "已发放");
    EXPECT_EQ(record->point, 100);
}

} // namespace
