// A record asked again while its first answer is slow: the answer to the
// latest request is kept; the older one, coming after it, changes nothing,
// unless the newer ask failed: a failure replaces nothing.

#include "core/models/records/DebtAgreementInfo.h"
#include "tests/core/models/invest/InvestModelTest.h"
#include "tests/support/sim/FirstReplyHeld.h"

namespace {

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

// Adds nothing to InvestModelTest; it only names the group these cases belong to.
class QVInvestModelLatestAnswerTest : public InvestModelTest {};

TEST_F(QVInvestModelLatestAnswerTest, AnOlderAnswerNeverReplacesTheNewerOne) {
    // Builds a successful loan detail reply that differs only in its "subjectamount" text, so the
    // amount the model keeps shows which reply won; "117600.00元" in the newer reply must read back
    // as 117600.0.
    const auto loan = [](const char* left) {
        return Json{{"statusCode", 0}, {"loanid", 1000}, {"borrowid", 20031}, {"subjectamount", left}};
    };
    // Builds a debt detail reply that carries no "debtid" field; the newer one pays 4800.0, the
    // figure expected to stay.
    const auto debt = [](double pay) {
        return Json{{"statusCode", 0}, {"investorUserId", 10057}, {"loanid", 1001}, {"payAmount", pay}};
    };
    struct Case {
        const char* name;
        const char* command;
        std::string_view notice;
        std::string_view key;
        std::int32_t id;
        Json older, newer;
        // ask sends the request under test, held reads the figure the model keeps for the record,
        // and newerFigure is the value that figure must have once both replies are in.
        std::function<void(QVInvestModel&)> ask;
        std::function<double(QVInvestModel&)> held;
        double newerFigure;
    } cases[] = {
        {"loan detail", "searchLoanDetail", Name::invest_detail_result, Key::key_loanid, 1000,
         loan("617600.00元"), loan("117600.00元"), [](QVInvestModel& m) { m.queryInvestDetail(1000); },
         [](QVInvestModel& m) { return m.getLoanInfo(1000)->subjectAmount; }, 117600.0},
        {"debt detail", "searchDebtDetail", Name::attorn_detail_result, Key::key_debtid, 3001, debt(4950.0),
         debt(4800.0), [](QVInvestModel& m) { m.queryAttornDetail(3001); },
         [](QVInvestModel& m) { return m.getDebtInfo(3001)->payAmount; }, 4800.0},
    };
    const Json olderRecommended = sim::SimHarness::demoFixture("searchInvestList@isindex=0");
    Json newerRecommended = olderRecommended;
    // The newer recommended reply keeps only the first entry of the fixture list, so a held count
    // of 1 means the newer reply won and the fixture's full count means the older one did.
    newerRecommended["investList"] = Json::array({olderRecommended["investList"][0]});
    // An empty key means the notice carries no record id to check.
    const Case recommended{"recommended loans", "searchInvestList", Name::recommended_list_result, {}, 0,
                           olderRecommended, newerRecommended, [](QVInvestModel& m) { m.queryRecommendedList(); },
                           [](QVInvestModel& m) { return static_cast<double>(m.recommenedList().size()); }, 1};
    // Each case gets a fresh model, so records cached by an earlier case cannot satisfy the check.
    for (const auto& c : {cases[0], cases[1], recommended}) {
        SCOPED_TRACE(c.name);
        model = QVInvestModel::create(service);
        const auto last = latestAnswerKept(
            c.command, c.notice, c.older, c.newer, [&] { c.ask(*model); }, [&] { return c.held(*model); },
            c.newerFigure);
        // Only cases with a key check that the last notice names the record asked for.
        if (!c.key.empty()) {
            EXPECT_EQ(at(last, c.key).toInt(), c.id);
        }
    }
}

// The second ask fails at once (a flaky network), then the first answer
// comes: it is taken, whatever the kind of record.
TEST_F(QVInvestModelLatestAnswerTest, AFailedNewerAskLeavesTheOlderAnswerStanding) {
    // A nonzero statusCode makes this a failed reply; it answers the second ask.
    const Json refused{{"statusCode", 500}, {"statusMessage", "网络不稳定"}};
    struct Case {
        const char* name;
        const char* command;
        std::string_view notice;
        Json older;
        std::function<void(QVInvestModel&)> ask;
        std::function<bool(QVInvestModel&)> olderTaken;
    } cases[] = {
        {"loan detail", "searchLoanDetail", Name::invest_detail_result,
         Json{{"statusCode", 0}, {"loanid", 1000}, {"subjectamount", "617600.00元"}},
         [](QVInvestModel& m) { m.queryInvestDetail(1000); },
         [](QVInvestModel& m) { return m.getLoanInfo(1000) && m.getLoanInfo(1000)->subjectAmount == 617600.0; }},
        {"debt detail", "searchDebtDetail", Name::attorn_detail_result,
         Json{{"statusCode", 0}, {"debtid", 3001}, {"loanid", 1001}, {"payAmount", 4950.0}},
         [](QVInvestModel& m) { m.queryAttornDetail(3001); },
         [](QVInvestModel& m) { return m.getDebtInfo(3001) && m.getDebtInfo(3001)->payAmount == 4950.0; }},
        {"agreement", "getDebtAgreement", Name::debtAgreement_Info,
         Json{{"statusCode", 0}, {"contractTitle", "债权转让协议"}, {"url", "https://h/a"}},
         [](QVInvestModel& m) { m.queryDebtAgreementInfo(3001); },
         [](QVInvestModel& m) { return m.agreementInfo(3001) != nullptr; }},
        {"recommended loans", "searchInvestList", Name::recommended_list_result,
         sim::SimHarness::demoFixture("searchInvestList@isindex=0"),
         [](QVInvestModel& m) { m.queryRecommendedList(); },
         [](QVInvestModel& m) { return !m.recommenedList().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = QVInvestModel::create(service);
        // The first reply (`older`) is held until the gate opens, while the second ask is answered
        // with `refused` and posts its notice at once.
        const auto gate = sim::holdFirstReply(sim.simulator(), c.command, c.older, refused);
        PostRecorder posts{std::string(c.notice)};
        // Counting the requests already recorded lets the wait below catch this case's first
        // request, even after earlier cases.
        const std::size_t before = sim->requests(c.command).size();
        c.ask(*model);
        // The second ask is sent only once the first request is recorded, so the held reply
        // answers the older ask.
        ASSERT_TRUE(awaitRequests(c.command, before + 1));
        c.ask(*model);
        ASSERT_TRUE(await([&] { return posts.count() == 1; }));
        // The single notice so far is the failure of the newer ask.
        EXPECT_NE(codeOf(posts.last()), 0);
        gate->open();
        // Opening the gate lets the older reply through as the second notice, with code 0.
        ASSERT_TRUE(await([&] { return posts.count() == 2; }));
        EXPECT_EQ(codeOf(posts.last()), 0);
        EXPECT_TRUE(c.olderTaken(*model));
        // Removes this case's handler so the next case starts with none.
        sim->setHandler(c.command, nullptr);
    }
}

// Agreements are kept per debt: the one asked for a debt whose purchase was
// left, coming last, is not taken as another debt's.
TEST_F(QVInvestModelLatestAnswerTest, AgreementsAreKeptPerDebt) {
    const auto agreement = [](const char* title) {
        // Each title carries its debt id, so a stored agreement shows which reply it came from.
        return Json{{"statusCode", 0}, {"contractTitle", title}, {"url", std::string("https://h/") + title}};
    };
    // The reply for 3101 is held; 3102 is answered first.
    const auto gate = sim::holdFirstReply(sim.simulator(), "getDebtAgreement", agreement("债权转让协议3101"),
                                          agreement("债权转让协议3102"));
    PostRecorder posts{std::string(Name::debtAgreement_Info)};
    model->queryDebtAgreementInfo(3101);
    ASSERT_TRUE(awaitRequests("getDebtAgreement", 1));
    model->queryDebtAgreementInfo(3102);
    ASSERT_TRUE(await([&] { return posts.count() == 1; }));
    gate->open();
    ASSERT_TRUE(await([&] { return posts.count() == 2; }));

    // Notices come in order of arrival: 3102's reply first, then 3101's once the gate opens.
    EXPECT_EQ(at(posts.posts()[0], Key::key_debtid).toInt(), 3102);
    EXPECT_EQ(at(posts.posts()[1], Key::key_debtid).toInt(), 3101);
    ASSERT_TRUE(model->agreementInfo(3102));
    EXPECT_EQ(model->agreementInfo(3102)->contractTitle, "债权转让协议3102");
    EXPECT_EQ(model->agreementInfo(3101)->contractTitle, "债权转让协议3101");
    // Requests go out in the order asked, with the debt id sent as a string.
    EXPECT_EQ(bodies("getDebtAgreement")[0]["debtid"], Json("3101"));
    EXPECT_EQ(bodies("getDebtAgreement")[1]["debtid"], Json("3102"));
}

} // namespace
