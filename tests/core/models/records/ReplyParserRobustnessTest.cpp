// Feeds every reply parser thousands of seeded mutations of a realistic item:
// keys dropped, values nulled or swapped for other types, huge numbers, odd
// texts, deep nesting, items that are no object. Every record must hold what
// the same item holds with every null, object or misplaced array dropped (a
// value of no readable kind reads as a missing key, and leaves nothing of
// itself behind), and the sanitizer build must see no undefined behaviour.
#include "core/models/records/AccountInfo.h"
#include "core/models/records/AccountReplyParser.h"
#include "core/models/records/AssetInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/models/records/BannerInfo.h"
#include "core/models/records/ContentReplyParser.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtReplyParser.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/FriendInfo.h"
#include "core/models/records/FundsFlow.h"
#include "core/models/records/GoodsInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/InvestRecord.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/LoanReplyParser.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/records/NoticeInfo.h"
#include "core/models/records/PointRecord.h"
#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/RedEnvelope.h"
#include "core/models/records/SystemConfigs.h"
#include "core/models/records/UpdateInfo.h"
#include "core/models/records/UserPoint.h"
#include "core/models/records/ReplyReader.h"
#include "platform/base/RunLoop.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Mutations per parser in both tests; with the fixed seeds every run goes through the same items.
constexpr int kMutationsPerParser = 2000;

// Wraps the text in depth layers, an object under key "k" for even i and a one-element array for
// odd i, so depth 2 gives [{"k":"底"}].
Json deeplyNested(int depth) {
    Json value = "底";
    for (int i = 0; i < depth; ++i) value = (i % 2) ? Json::array({std::move(value)}) : Json{{"k", std::move(value)}};
    return value;
}

// Values that replace a key or, now and then, a whole item: null, booleans, integer and double
// extremes, texts that only look like numbers, dates or way lists, raw byte texts, and empty,
// mixed and deeply nested containers. They are built once and kept for the process.
const std::vector<Json>& oddValues() {
    static const std::vector<Json> values = {
        nullptr,
        true,
        false,
        0,
        -1,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        1e308,
        -1e308,
        5e-324,
        -0.0,
        0.5,
        "",
        " ",
        "元",
        "元元",
        "abc",
        "１２３",
        "-",
        "+",
        ".",
        "e5",
        "1e999",
        "-1e999",
        "1e-999",
        "99999999999999999999999999",
        "-99999999999999999999999999",
        "0." + std::string(500, '0') + "1",
        std::string(300, '9') + "元",
        "2016-05-01 12:00:00",
        "\t\n",
        "0,1,2,3,-1,x,,",
        "代金券",
        std::string("\0\x01\xff", 3),
        "\xe5\x85",
        Json::array(),
        Json::object(),
        Json::array({1, "2", nullptr}),
        deeplyNested(300),
    };
    return values;
}

// Gives a variant of the fixture. In 3 draws out of 100 the whole item becomes one odd value,
// which may be no object at all. Otherwise 1 to 6 edits each pick a key and erase it (1 in 4),
// null it (1 in 4) or set it to a random odd value (2 in 4).
Json mutate(const Json& fixture, std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(random) < 3) return oddValues()[random() % oddValues().size()];
    Json item = fixture;
    std::vector<std::string> keys;
    // Keys come from the fixture, not the item, so a later edit may hit a key already erased and
    // write it back.
    for (const auto& [key, value] : fixture.items()) keys.push_back(key);
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits && !keys.empty(); ++i) {
        const std::string& key = keys[random() % keys.size()];
        switch (random() % 4) {
        case 0: item.erase(key); break;
        case 1: item[key] = nullptr; break;
        default: item[key] = oddValues()[random() % oddValues().size()]; break;
        }
    }
    return item;
}

// The item as a parser should read it: every null, every object and every
// array where the realistic item holds no array dropped; an item that is no
// object reads as one with no keys.
Json readable(const Json& item, const Json& fixture) {
    // A non-object item, such as a whole-item odd value from mutate, must read like an item with
    // no keys.
    if (!item.is_object()) return Json::object();
    Json out = Json::object();
    for (const auto& [key, value] : item.items()) {
        // Only keys the fixture holds as arrays, such as inviteFriendList, keep array values,
        // because there the parser reads the array itself.
        const bool listKey = fixture.contains(key) && fixture[key].is_array();
        // Booleans, numbers and texts stay whatever their value, so the parser's own conversion of
        // them is the same on both sides of the comparison.
        if (value.is_null() || value.is_object() || (value.is_array() && !listKey)) continue;
        out[key] = value;
    }
    return out;
}

// An absent optional becomes JSON null, so it differs from a present empty text among the compared
// fields.
Json text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(); }

// Each fields function lists what a record holds, derived values such as status() and the cents
// getters included, as one JSON array, so two reads compare with one equality and print whole on
// failure.
Json loanFields(const LoanInfo& l) {
    return {l.loanId, l.title, l.progress, l.progressStr, l.interest, l.startAmount, l.classify, l.termCount,
            l.term, l.statusName, l.type, l.redEnvelopeTypes, l.salesRate, l.status()};
}
// Nests the base loan's fields, so two details differ whenever their bases differ.
Json loanDetailFields(const LoanDetail& d) {
    return {loanFields(*d.baseInfo()), d.borrowId, d.totalAmount, d.repayType, d.subjectAmount, d.increaseAmount,
            d.maxInvestLimit, d.countdownNumber, d.deadline, d.totalAmountCents(), d.subjectAmountCents(),
            d.maxInvestLimitCents()};
}
Json debtFields(const DebtInfo& d) {
    return {d.debtId,        d.borrowId,     d.annualInterestRate, d.leftTermCount, text(d.termCount),
            text(d.soldPrice), d.nextRepayDate, text(d.value),       d.nextAmount,    d.status,
            d.earnings,      d.fee,          d.canBeTrasfer,       d.soldPriceCents(), d.valueCents(),
            loanDetailFields(*d.loanInfo())};
}
Json friendFields(const FriendInfo& f) {
    return {f.nickname, f.inviteReward, f.registerDate, f.status, f.rewardValid, f.way};
}

// One parser under test; name labels failures through SCOPED_TRACE, and fixture is the realistic
// item every mutation starts from.
struct Parser {
    std::string name;
    Json fixture;
    // Parses the item into a record and gives what the record holds.
    std::function<Json(const Json&)> read;
};

// Parses with `parse` and reads the record with `fields`; a null record
// fails the case.
template <class Parse, class Fields>
std::function<Json(const Json&)> reading(Parse parse, Fields fields) {
    // Both callables are copied into the closure. A null record fails the case but still yields a
    // sentinel, so the comparison goes on without dereferencing null.
    return [parse, fields](const Json& item) -> Json {
        const auto record = parse(item);
        EXPECT_NE(record, nullptr);
        return record ? fields(*record) : Json("no record");
    };
}

// Each entry pairs a parser with a fixture literal and the fields to compare. Fixtures mix numbers
// and number-like texts, some with a 元 suffix, so both kinds of value are read from the first case
// on.
std::vector<Parser> parsers() {
    auto listItem = [](const char* text) { return Json::parse(text); };
    return {
        {"banner", listItem(R"({"bannerurl":"https://img.example.cn/1.png","link":"https://www.example.cn/a"})"),
         reading([](const Json& j) { return LoanReplyParser::bannerInfo(j); },
                 [](const BannerInfo& b) { return Json{b.bannerUrl, b.link}; })},
        {"loan", listItem(R"({"loanid":1024,"title":"车贷宝","progress":"87.5","interest":12.5,"beginamount":"100",
             "classify":1,"termCount":12,"term":"个月","loanpic":"0,2","status":302,"statusName":"还款中","salesRate":0.5})"),
         reading([](const Json& j) { return LoanReplyParser::loanInfo(j); }, loanFields)},
        {"loanDetail", listItem(R"({"loanid":1024,"title":"车贷宝","progress":35,"interest":"12.50","term":"12个月",
             "status":301,"beginamount":100,"isWay":"1","borrowid":88,"amount":"500000元","subjectamount":"5000元",
             "increaseamount":100,"limitmoney":"50000","countdownNumber":90000,"salesRate":0,"repaytype":"等额本息"})"),
         reading([](const Json& j) { return LoanReplyParser::loanDetail(j); }, loanDetailFields)},
        {"productFile", listItem(R"({"filename":"借款合同.pdf","path":"/files/1.pdf"})"),
         reading([](const Json& j) { return LoanReplyParser::productFileInfo(j); },
                 [](const ProductFileInfo& f) { return Json{f.fileName, f.filepath}; })},
        {"investRecord", listItem(R"({"investor":"王**","createtime":"2016-05-02 09:15:33","amount":"1000元"})"),
         reading([](const Json& j) { return LoanReplyParser::investRecord(j, 1024); },
                 [](const InvestRecord& r) { return Json{r.investor, r.createDateTime, r.amount, r.loadId}; })},
        {"availableRedEnvelope", listItem(R"({"id":3001,"amount":"50","requirement":5000,"way":1,"userange":"全部",
             "recievedate":"2016-05-01","startdate":"2016-05-01 10:00:00","enddate":"2016-06-01 10:00:00"})"),
         reading([](const Json& j) { return LoanReplyParser::availableRedEnvelope(j); },
                 [](const RedEnvelope& e) {
                     // The cents getters are compared as well, so amount and requirement must
                     // convert the same way from the mutated and the cleaned item.
                     return Json{text(e.redId), e.name, e.amount, e.receiveDate, e.beginDate, e.endDate,
                                 e.requirement, e.usageRange, e.type, e.status, e.amountCents(), e.requirementCents()};
                 })},
        {"investInfo", listItem(R"({"id":5501,"investamount":"10000","netincome":312.5,"loanid":1024,"title":"车贷宝",
             "progress":100,"status":"还款中","term":"12","type":3,"amount":"500000元","subjectamount":"0元"})"),
         reading([](const Json& j) { return LoanReplyParser::investInfo(j); },
                 [](const InvestInfo& i) {
                     // The nested loan detail is compared field by field, so keys such as loanid
                     // or amount in the invest item must land there the same way on both reads.
                     return Json{i.investId, i.investAmount, i.investDate, i.endDate, i.netIncome, i.nextAmount,
                                 i.repayedAmount, i.productType, i.nextRepayDate, loanDetailFields(*i.loanInfo())};
                 })},
        {"debt", listItem(R"({"debtid":31,"loanid":1024,"borrowid":88,"type":3,"title":"车贷宝","annualinterestrate":"12.50",
             "lefttermcount":9,"soldprice":"9800.00元","nextamount":"850.00","repaytype":"等额本息","status":200,
             "tobetotalcollection":"10650.5","fee":"9.80"})"),
         reading([](const Json& j) { return DebtReplyParser::debtInfo(j); }, debtFields)},
        {"debtDetail", listItem(R"({"investorUserId":2048,"loanid":1024,"loantitle":"车贷宝","beginamount":100,
             "debtValue":"10000.00","debtDeadlineCount":9,"payAmount":"9800.00","debtResidueTime":90500})"),
         reading([](const Json& j) { return DebtReplyParser::debtDetail(j, 31); },
                 [](const DebtDetail& d) {
                     // The debt id handed to the parser, 31, must end up in the base record
                     // whatever the item holds, even when the item is no object.
                     EXPECT_EQ(d.baseInfo()->debtId, 31);
                     return Json{d.payAmount, d.expectedRate, d.expectedEarning, d.investType, d.releaseDate,
                                 d.repayDate, d.subscribeLeftTime, d.deadline, d.investorUserId, d.payAmountCents(),
                                 debtFields(*d.baseInfo())};
                 })},
        {"debtTrade", listItem(R"({"debtid":31,"lefttermcount":"9","soldprice":"9800.00元","value":"10000元",
             "status":200,"loanid":1024,"borrowid":88,"toBeCollectedInterest":650.5,"isTransferred":1})"),
         reading([](const Json& j) { return DebtReplyParser::debtTradeInfo(j, 6); },
                 [](const DebtTradeInfo& t) {
                     // Sold price and value must be present after every mutation, even when the
                     // item has lost both keys.
                     EXPECT_TRUE(t.debtInfo()->soldPrice.has_value());
                     EXPECT_TRUE(t.debtInfo()->value.has_value());
                     return Json{t.tradeDate, t.investDate, t.incomingPrincipal, t.incomingInterest,
                                 t.receivedPrincipal, t.receivedInterest, debtFields(*t.debtInfo())};
                 })},
        {"debtAgreement", listItem(R"({"contractTitle":"债权转让协议","url":"https://www.example.cn/a.html"})"),
         reading([](const Json& j) { return DebtReplyParser::debtAgreementInfo(j); },
                 [](const DebtAgreementInfo& a) { return Json{a.contractTitle, a.url}; })},
        {"systemConfigs", listItem(R"({"fee":"0.5","feemax":100,"feemin":1,"diccountratemax":100,"diccountratemin":"90",
             "gmsxhbdyts":30,"hkjsbdyts":"3","qtje":100,"dzje":100})"),
         reading([](const Json& j) { return DebtReplyParser::systemConfigs(j); },
                 [](const SystemConfigs& c) {
                     // Every fee, discount, day and amount setting is compared, so each of the
                     // nine fixture keys is checked under mutation.
                     return Json{c.transferFee,        c.maxFee,
                                 c.minFee,             c.maxDiscountRate,
                                 c.minDiscountRate,    c.minDaysAfterBought,
                                 c.minDaysBeforeEndRepay, c.beginInvestAmount,
                                 c.increaseInvestAmount};
                 })},
        {"account", listItem(R"({"loginUserId":2048,"loginname":"zhangsan","investCount":"3","maxCash":500000,
             "minCash":"100","usableCashCount":2,"balamount":"1999.99","frozenamount":0.25})"),
         reading([](const Json& j) { return AccountReplyParser::accountInfo(j); },
                 [](const AccountInfo& a) {
                     // The asset figures live in the nested AssetInfo; the reference relies on
                     // assetInfo() never giving null.
                     const AssetInfo& s = *a.assetInfo();
                     return Json{a.uId, a.userName, a.phoneNumber, a.investCount, a.authenticateStatus,
                                 a.bindStatus, a.payName, a.payStatus, a.maxCash, a.minCash, a.canCashCount,
                                 a.cardId, a.bankId, a.bankName, s.totalInterest, s.totalAsset, s.balance,
                                 s.totalInvestment, s.frozen, s.tobeReceivedPrincipal, s.tobeReceivedInterest,
                                 s.balanceCents()};
                 })},
        {"balance", listItem(R"({"AcctBal":"2000.24","FrzBal":0.25,"AvlBal":1999.99})"),
         reading([](const Json& j) { return AccountReplyParser::balanceInfo(j); },
                 [](const BalanceInfo& b) { return Json{b.acctBalance, b.frzBalance, b.avaiBalance, b.avaiBalanceCents()}; })},
        {"fundsFlow", listItem(R"({"recordtype":3,"recordtypename":"投资冻结","loantitle":"车贷宝",
             "createtime":"2016-05-02 09:15:33","amount":"100元"})"),
         reading([](const Json& j) { return AccountReplyParser::fundsFlow(j); },
                 [](const FundsFlow& f) {
                     // tradeAmountCents is included, so the 元-suffixed amount text must turn into
                     // the same cents on both reads.
                     return Json{f.type, f.typeName, f.target, f.tradeDate, f.tradeAmount, f.tradeAmountCents()};
                 })},
        {"redEnvelope", listItem(R"({"amount":50,"startdate":"2016-05-01 10:00:00","enddate":"2016-06-01 23:59:59",
             "requirement":"5000","way":"代金券","status":"未使用","name":"注册红包"})"),
         reading([](const Json& j) { return AccountReplyParser::redEnvelope(j); },
                 [](const RedEnvelope& e) {
                     // redId goes through text(), so a reply without an id compares as null rather
                     // than as an empty text.
                     return Json{text(e.redId), e.name, e.amount, e.beginDate, e.endDate, e.requirement, e.type,
                                 e.status};
                 })},
        {"userPoint", listItem(R"({"totalpoints":1200,"usedpoints":"200","freezepoints":0,"expendpoints":50})"),
         reading([](const Json& j) { return AccountReplyParser::userPoint(j); },
                 [](const UserPoint& p) { return Json{p.totalPoints, p.usedPoints, p.freezePoints, p.expendPoints}; })},
        {"pointRecord", listItem(R"({"time":"2016-05-02","pointsname":"投资奖励","status":"已发放","points":"100"})"),
         reading([](const Json& j) { return AccountReplyParser::pointRecord(j); },
                 [](const PointRecord& r) { return Json{r.receivedDate, r.pointName, r.status, r.point}; })},
        {"notice", listItem(R"({"content":"<p>通知</p>","id":77,"time":"2016-06-01","title":"通知"})"),
         reading([](const Json& j) { return ContentReplyParser::noticeInfo(j); },
                 [](const NoticeInfo& n) { return Json{n.content, n.noticeId, n.datetime, n.title}; })},
        {"message", listItem(R"({"content":"<p>消息</p>","id":"901","isread":0,"messagetype":"系统","sendtime":"2016-05-02"})"),
         reading([](const Json& j) { return ContentReplyParser::messageInfo(j); },
                 [](const MessageInfo& m) { return Json{m.content, m.messageId, m.status, m.type, m.sendDate}; })},
        {"goods", listItem(R"({"picpath":"/g.png","goodsname":"话费卡","id":12,"points":5000,"time":"2016","price":"50.00"})"),
         reading([](const Json& j) { return ContentReplyParser::goodsInfo(j); },
                 [](const GoodsInfo& g) { return Json{g.pictureUrl, g.name, g.goodId, g.points, g.datetime, g.price}; })},
        {"inviteCode", listItem(R"({"code":"https://www.example.cn/i","desc":"送红包","title":"邀请","picName":"p.png"})"),
         reading([](const Json& j) { return ContentReplyParser::inviteCode(j); },
                 [](const InviteCode& c) { return Json{c.codeLink, c.desc, c.title, c.shareUrl}; })},
        {"inviteInfo", listItem(R"({"invitenum":3,"invitemoney":"60.5","inviteFriendList":[
             {"nickname":"李四","redmoneyamount":20,"statu":1,"moneystatus":1,"way":2},{"nickname":"王五"}]})"),
         reading([](const Json& j) { return ContentReplyParser::inviteInfo(j); },
                 [](const InviteInfo& i) {
                     // Every friend the parser keeps must be a record; a null entry fails the case
                     // and is left out of the compared list.
                     Json friends = Json::array();
                     for (const auto& f : i.inviteFriendList) {
                         EXPECT_NE(f, nullptr);
                         if (f) friends.push_back(friendFields(*f));
                     }
                     // The friend list is compared in order, so the parser must keep the list's
                     // order across both reads.
                     return Json{i.inviteCount, i.inviteReward, friends};
                 })},
        {"friend", listItem(R"({"nickname":"李四","redmoneyamount":20,"inviteeregdate":"2016-05-03","statu":1,
             "moneystatus":"true","way":2})"),
         reading([](const Json& j) { return ContentReplyParser::friendInfo(j); }, friendFields)},
        {"update", listItem(R"({"desc":"修复已知问题","flag":2,"url":"https://www.example.cn/app"})"),
         reading([](const Json& j) { return ContentReplyParser::updateInfo(j); },
                 [](const UpdateInfo& u) { return Json{u.desc, u.flag, u.url}; })},
    };
}

// For every parser and mutation, the record must equal what the same parser makes of the item with
// unreadable values removed. ASSERT_EQ stops the whole test at the first mismatch, printing the
// mutation number and the item.
TEST(ReplyParserRobustnessTest, EveryParserSurvivesMutatedItems) {
    base::RunLoop::main().useTestClock();
    LogCapture log; // the unknown red-envelope kinds are warned about
    // One generator feeds all parsers in turn, so adding or reordering a parser changes the items
    // the later ones get.
    std::mt19937 random(20160501);
    for (const Parser& parser : parsers()) {
        SCOPED_TRACE(parser.name);
        // The realistic item fills the record; no keys leave the defaults.
        const Json defaults = parser.read(Json::object());
        // If the fixture read like no keys at all, every mutation could pass without testing
        // anything.
        ASSERT_NE(parser.read(parser.fixture), defaults);
        // An array item must read exactly like an empty object.
        EXPECT_EQ(parser.read(Json::array()), defaults);
        for (int i = 0; i < kMutationsPerParser; ++i) {
            const Json item = mutate(parser.fixture, random);
            const Json held = parser.read(item);
            // The same parser reads the cleaned item, so the check is about consistency, not about
            // particular values.
            const Json expected = parser.read(readable(item, parser.fixture));
            // The replace handler lets dump print items carrying raw byte texts instead of
            // throwing.
            ASSERT_EQ(held, expected) << "mutation " << i << ": "
                                      << item.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    }
}

// A list reply keeps exactly its object items, in order, and each gives the
// record its item alone gives.
TEST(ReplyParserRobustnessTest, ListsOfMutatedItems) {
    // A separate seed keeps this test's items apart from the first test's draws.
    std::mt19937 random(42);
    const Json item = {{"loanid", 1}, {"title", "车贷宝"}};
    for (int i = 0; i < kMutationsPerParser; ++i) {
        Json list = Json::array();
        // 0 to 4 entries, each a mutated loan item that may be no object at all.
        for (int n = static_cast<int>(random() % 5); n > 0; --n) list.push_back(mutate(item, random));
        // The reply is mutated too, so investList may be missing, null or an odd value, and the
        // whole reply may be no object.
        Json reply = mutate({{"totalrows", 3}, {"investList", list}}, random);
        const ReplyReader in(reply);
        // list must give one record per object entry, in order, and nothing for any other entry or
        // reply shape.
        const auto loans = in.list("investList", LoanReplyParser::loanInfo);
        std::vector<Json> expected;
        // Expected records come from parsing each object entry alone; a reply without an
        // investList array expects an empty list.
        if (reply.is_object() && reply.contains("investList") && reply["investList"].is_array())
            for (const auto& entry : reply["investList"])
                if (entry.is_object()) expected.push_back(loanFields(*LoanReplyParser::loanInfo(entry)));
        std::vector<Json> held;
        // A null record becomes a sentinel that can never match an expected entry.
        for (const auto& loan : loans) held.push_back(loan ? loanFields(*loan) : Json("no record"));
        ASSERT_EQ(held, expected) << reply.dump(-1, ' ', false, Json::error_handler_t::replace);
        // A total of no readable kind reads as none.
        const Json total = reply.is_object() && reply.contains("totalrows") ? reply["totalrows"] : Json();
        // Only totals of no readable kind are checked; numbers and texts in totalrows are left
        // unchecked here.
        if (total.is_null() || total.is_array() || total.is_object()) {
            EXPECT_EQ(in.total(), 0);
        }
    }
}

} // namespace
