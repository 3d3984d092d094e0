// Feeds every reply parser thousands of seeded mutations of a realistic item:
// keys dropped, values nulled or swapped for other types, huge numbers, odd
// texts, deep nesting, items that are no object. Every call must return a
// record, and the sanitizer build must see no undefined behaviour.
#include "core/models/records/AccountReplyParser.h"
#include "core/models/records/ContentReplyParser.h"
#include "core/models/records/DebtReplyParser.h"
#include "core/models/records/LoanReplyParser.h"
#include "core/models/records/ReplyReader.h"
#include "platform/base/RunLoop.h"
#include "tests/core/models/records/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr int kMutationsPerParser = 2000;

Json deeplyNested(int depth) {
    Json value = "底";
    for (int i = 0; i < depth; ++i) value = (i % 2) ? Json::array({std::move(value)}) : Json{{"k", std::move(value)}};
    return value;
}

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

Json mutate(const Json& fixture, std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(random) < 3) return oddValues()[random() % oddValues().size()];
    Json item = fixture;
    std::vector<std::string> keys;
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

struct Parser {
    std::string name;
    Json fixture;
    // Parses the item and reads the record's computed values.
    std::function<base::ObjectPtr(const Json&)> parse;
};

std::vector<Parser> parsers() {
    auto listItem = [](const char* text) { return Json::parse(text); };
    return {
        {"banner", listItem(R"({"bannerurl":"https://img.example.cn/1.png","link":"https://www.example.cn/a"})"),
         [](const Json& j) -> base::ObjectPtr { return LoanReplyParser::bannerInfo(j); }},
        {"loan", listItem(R"({"loanid":1024,"title":"车贷宝","progress":"87.5","interest":12.5,"beginamount":"100",
             "classify":1,"termCount":12,"term":"个月","loanpic":"0,2","status":302,"statusName":"还款中","salesRate":0.5})"),
         [](const Json& j) -> base::ObjectPtr {
             auto loan = LoanReplyParser::loanInfo(j);
             loan->status();
             return loan;
         }},
        {"loanDetail", listItem(R"({"loanid":1024,"title":"车贷宝","progress":35,"interest":"12.50","term":"12个月",
             "status":301,"beginamount":100,"isWay":"1","borrowid":88,"amount":"500000元","subjectamount":"5000元",
             "increaseamount":100,"limitmoney":"50000","countdownNumber":90000,"salesRate":0,"repaytype":"等额本息"})"),
         [](const Json& j) -> base::ObjectPtr {
             auto detail = LoanReplyParser::loanDetail(j);
             detail->baseInfo()->status();
             detail->subjectAmountCents();
             detail->maxInvestLimitCents();
             detail->totalAmountCents();
             return detail;
         }},
        {"productFile", listItem(R"({"filename":"借款合同.pdf","path":"/files/1.pdf"})"),
         [](const Json& j) -> base::ObjectPtr { return LoanReplyParser::productFileInfo(j); }},
        {"investRecord", listItem(R"({"investor":"王**","createtime":"2016-05-02 09:15:33","amount":"1000元"})"),
         [](const Json& j) -> base::ObjectPtr { return LoanReplyParser::investRecord(j, 1024); }},
        {"availableRedEnvelope", listItem(R"({"id":3001,"amount":"50","requirement":5000,"way":1,"userange":"全部",
             "recievedate":"2016-05-01","startdate":"2016-05-01 10:00:00","enddate":"2016-06-01 10:00:00"})"),
         [](const Json& j) -> base::ObjectPtr {
             auto envelope = LoanReplyParser::availableRedEnvelope(j);
             envelope->amountCents();
             envelope->requirementCents();
             return envelope;
         }},
        {"investInfo", listItem(R"({"id":5501,"investamount":"10000","netincome":312.5,"loanid":1024,"title":"车贷宝",
             "progress":100,"status":"还款中","term":"12","type":3,"amount":"500000元","subjectamount":"0元"})"),
         [](const Json& j) -> base::ObjectPtr {
             auto invest = LoanReplyParser::investInfo(j);
             invest->loanInfo()->baseInfo()->status();
             return invest;
         }},
        {"debt", listItem(R"({"debtid":31,"loanid":1024,"borrowid":88,"type":3,"title":"车贷宝","annualinterestrate":"12.50",
             "lefttermcount":9,"soldprice":"9800.00元","nextamount":"850.00","repaytype":"等额本息","status":200,
             "tobetotalcollection":"10650.5","fee":"9.80"})"),
         [](const Json& j) -> base::ObjectPtr {
             auto debt = DebtReplyParser::debtInfo(j);
             debt->soldPriceCents();
             debt->valueCents();
             return debt;
         }},
        {"debtDetail", listItem(R"({"investorUserId":2048,"loanid":1024,"loantitle":"车贷宝","beginamount":100,
             "debtValue":"10000.00","debtDeadlineCount":9,"payAmount":"9800.00","debtResidueTime":90500})"),
         [](const Json& j) -> base::ObjectPtr {
             auto detail = DebtReplyParser::debtDetail(j, 31);
             EXPECT_EQ(detail->baseInfo()->debtId, 31);
             detail->payAmountCents();
             return detail;
         }},
        {"debtTrade", listItem(R"({"debtid":31,"lefttermcount":"9","soldprice":"9800.00元","value":"10000元",
             "status":200,"loanid":1024,"borrowid":88,"toBeCollectedInterest":650.5,"isTransferred":1})"),
         [](const Json& j) -> base::ObjectPtr {
             auto trade = DebtReplyParser::debtTradeInfo(j, 6);
             EXPECT_TRUE(trade->debtInfo()->soldPrice.has_value());
             EXPECT_TRUE(trade->debtInfo()->value.has_value());
             trade->debtInfo()->valueCents();
             return trade;
         }},
        {"debtAgreement", listItem(R"({"contractTitle":"债权转让协议","url":"https://www.example.cn/a.html"})"),
         [](const Json& j) -> base::ObjectPtr { return DebtReplyParser::debtAgreementInfo(j); }},
        {"systemConfigs", listItem(R"({"fee":"0.5","feemax":100,"feemin":1,"diccountratemax":100,"diccountratemin":"90",
             "gmsxhbdyts":30,"hkjsbdyts":"3","qtje":100,"dzje":100})"),
         [](const Json& j) -> base::ObjectPtr { return DebtReplyParser::systemConfigs(j); }},
        {"account", listItem(R"({"loginUserId":2048,"loginname":"zhangsan","investCount":"3","maxCash":500000,
             "minCash":"100","usableCashCount":2,"balamount":"1999.99","frozenamount":0.25})"),
         [](const Json& j) -> base::ObjectPtr {
             auto account = AccountReplyParser::accountInfo(j);
             account->assetInfo()->balanceCents();
             return account;
         }},
        {"balance", listItem(R"({"AcctBal":"2000.24","FrzBal":0.25,"AvlBal":1999.99})"),
         [](const Json& j) -> base::ObjectPtr {
             auto balance = AccountReplyParser::balanceInfo(j);
             balance->avaiBalanceCents();
             return balance;
         }},
        {"fundsFlow", listItem(R"({"recordtype":3,"recordtypename":"投资冻结","loantitle":"车贷宝",
             "createtime":"2016-05-02 09:15:33","amount":"100元"})"),
         [](const Json& j) -> base::ObjectPtr { return AccountReplyParser::fundsFlow(j); }},
        {"redEnvelope", listItem(R"({"amount":50,"startdate":"2016-05-01 10:00:00","enddate":"2016-06-01 23:59:59",
             "requirement":"5000","way":"代金券","status":"未使用","name":"注册红包"})"),
         [](const Json& j) -> base::ObjectPtr { return AccountReplyParser::redEnvelope(j); }},
        {"userPoint", listItem(R"({"totalpoints":1200,"usedpoints":"200","freezepoints":0,"expendpoints":50})"),
         [](const Json& j) -> base::ObjectPtr { return AccountReplyParser::userPoint(j); }},
        {"pointRecord", listItem(R"({"time":"2016-05-02","pointsname":"投资奖励","status":"已发放","points":"100"})"),
         [](const Json& j) -> base::ObjectPtr { return AccountReplyParser::pointRecord(j); }},
        {"notice", listItem(R"({"content":"<p>通知</p>","id":77,"time":"2016-06-01","title":"通知"})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::noticeInfo(j); }},
        {"message", listItem(R"({"content":"<p>消息</p>","id":"901","isread":0,"messagetype":"系统","sendtime":"2016-05-02"})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::messageInfo(j); }},
        {"goods", listItem(R"({"picpath":"/g.png","goodsname":"话费卡","id":12,"points":5000,"time":"2016","price":"50.00"})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::goodsInfo(j); }},
        {"inviteCode", listItem(R"({"code":"https://www.example.cn/i","desc":"送红包","title":"邀请","picName":"p.png"})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::inviteCode(j); }},
        {"inviteInfo", listItem(R"({"invitenum":3,"invitemoney":"60.5","inviteFriendList":[
             {"nickname":"李四","redmoneyamount":20,"statu":1,"moneystatus":1,"way":2},{"nickname":"王五"}]})"),
         [](const Json& j) -> base::ObjectPtr {
             auto invite = ContentReplyParser::inviteInfo(j);
             for (const auto& friendInfo : invite->inviteFriendList) EXPECT_NE(friendInfo, nullptr);
             return invite;
         }},
        {"friend", listItem(R"({"nickname":"李四","redmoneyamount":20,"inviteeregdate":"2016-05-03","statu":1,
             "moneystatus":"true","way":2})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::friendInfo(j); }},
        {"update", listItem(R"({"desc":"修复已知问题","flag":2,"url":"https://www.example.cn/app"})"),
         [](const Json& j) -> base::ObjectPtr { return ContentReplyParser::updateInfo(j); }},
    };
}

TEST(ReplyParserRobustnessTest, EveryParserSurvivesMutatedItems) {
    base::RunLoop::main().useTestClock();
    LogCapture log; // the unknown red-envelope kinds are warned about
    std::mt19937 random(20160501);
    for (const Parser& parser : parsers()) {
        ASSERT_NE(parser.parse(parser.fixture), nullptr) << parser.name;
        for (int i = 0; i < kMutationsPerParser; ++i) {
            const Json item = mutate(parser.fixture, random);
            ASSERT_NE(parser.parse(item), nullptr)
                << parser.name << " mutation " << i << ": "
                << item.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    }
}

TEST(ReplyParserRobustnessTest, ListsOfMutatedItems) {
    std::mt19937 random(42);
    const Json item = {{"loanid", 1}};
    for (int i = 0; i < kMutationsPerParser; ++i) {
        Json list = Json::array();
        for (int n = static_cast<int>(random() % 5); n > 0; --n) list.push_back(mutate(item, random));
        Json reply = mutate({{"totalrows", 3}, {"investList", list}}, random);
        ReplyReader in(reply);
        for (const Json* entry : in.items("investList")) ASSERT_TRUE(entry->is_object());
        (void)in.total();
    }
}

} // namespace
