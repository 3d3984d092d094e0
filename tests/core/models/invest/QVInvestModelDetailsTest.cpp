/*
 * Tests the investment model's detail queries on the logged-in fixture: loan and debt details, how
 * list replies treat cached details, product instruction texts and contracts, per-loan invest
 * records, available red envelopes, debt agreements, banners, and the invest and transfer checks.
 * SetUp installs replies for debt detail, banners, agreement and red envelopes that many tests use
 * as they stand; single tests queue one-off replies, failures among them. `sendAndAwait` runs an
 * action and returns the posted notification, whose code and userInfo keys are checked.
 * `listLoans` and `detailLoan` fill the model's cache before the query under test.
 */
#include "core/models/records/AccountInfo.h"
#include "core/models/records/BannerInfo.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/ProductInfo.h"
#include "core/models/records/RedEnvelope.h"
#include "core/models/records/RedEnvelopeTypes.h"
#include "core/protocol/RequestResultCode.h"
#include "tests/core/models/invest/InvestModelTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/mocks/ProtocolMocks.h"

namespace {

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

class QVInvestModelDetailsTest : public InvestModelTest {
public:
    void SetUp() override {
        InvestModelTest::SetUp();
        // Debt 3001 on loan 1001, sold by user 10057.
        sim->setReply("searchDebtDetail", {{"statusCode", 0},
                                           {"investorUserId", 10057},
                                           {"loanid", 1001},
                                           {"loantitle", "稳健宝 B017"},
                                           {"payAmount", 4950.0},
                                           {"debtResidueTime", 172800500}});
        // Two banners, the second with an empty link; the banner test expects both and the first
        // URL.
        sim->setReply("getBannerList", {{"statusCode", 0},
                                        {"bannerList",
                                         {{{"bannerurl", "https://h/banner/1.png"}, {"link", "https://h/1.html"}},
                                          {{"bannerurl", "https://h/banner/2.png"}, {"link", ""}}}}});
        sim->setReply("getDebtAgreement", {{"statusCode", 0}, {"contractTitle", "债权转让协议"}, {"url", "https://h/a.html"}});
        // Two envelopes; every successful red-envelope post is expected to carry exactly these
        // two.
        sim->setReply("searchInvestRedMoneyList", {{"statusCode", 0},
                                                   {"investRedMoneyList",
                                                    {{{"id", "R1"}, {"amount", 50}, {"way", 0}},
                                                     {{"id", "R2"}, {"amount", 1.5}, {"way", 2}}}}});
    }

    // Caches the loans as the product list brings them.
    void listLoans(std::int32_t firstId, int count) {
        sim->queueReply("searchInvestList", loanPage(firstId, count));
        // The queued page is the reply to this query, and its post is awaited, so the loans are
        // cached on return.
        sendAndAwait(Name::invest_list_result, [&] { model->queryInvestList(0); });
    }
    // Caches the detail of `loanId`: 422500 yuan open, investable from 100
    // in steps of 100 up to 200000.
    void detailLoan(std::int32_t loanId) {
        // The amount open is a text with a unit suffix; it is read as 422500.0, which the
        // list-refresh test checks on the held loan.
        sim->queueReply("searchLoanDetail", {{"statusCode", 0},
                                             {"loanid", loanId},
                                             {"borrowid", 20031},
                                             {"beginamount", 100},
                                             {"subjectamount", "422500.00元"},
                                             {"increaseamount", 100},
                                             {"limitmoney", 200000}});
        sendAndAwait(Name::invest_detail_result, [&] { model->queryInvestDetail(loanId); });
    }
};

TEST_F(QVInvestModelDetailsTest, LoanDetailReplacesTheListRecordAndKeepsItsSalesRate) {
    Json page = loanPage(1000, 1);
    // The list record carries rate 0.3 and the detail reply 0.5; the cached loan is expected to
    // keep 0.3.
    page["investList"][0]["salesRate"] = 0.3;
    sim->queueReply("searchInvestList", page);
    sendAndAwait(Name::invest_list_result, [&] { model->queryInvestList(0); });
    ASSERT_TRUE(model->getLoanInfo(1000));
    EXPECT_FALSE(model->getLoanInfo(1000)->hasDetail());

    sim->queueReply("searchLoanDetail", {{"statusCode", 0}, {"loanid", 1000}, {"borrowid", 20031}, {"salesRate", 0.5}});
    const auto posted = sendAndAwait(Name::invest_detail_result, [&] { model->queryInvestDetail(1000); });
    EXPECT_EQ(codeOf(posted), 0);
    EXPECT_EQ(at(posted, Key::key_loanid).toInt(), 1000);
    const auto loan = model->getLoanInfo(1000);
    ASSERT_TRUE(loan);
    EXPECT_TRUE(loan->hasDetail());
    EXPECT_DOUBLE_EQ(loan->baseInfo()->salesRate, 0.3); // the detail reply carries its rate elsewhere
    // The detail request names the loan it was asked for.
    EXPECT_EQ(bodies("searchLoanDetail").back().value("loanid", 0), 1000);

    sim->queueReply("searchLoanDetail", failure());
    const auto failed = sendAndAwait(Name::invest_detail_result, [&] { model->queryInvestDetail(1000); });
    EXPECT_EQ(codeOf(failed), 500);
    EXPECT_EQ(at(failed, Key::key_loanid).toInt(), 1000) << "a failure names the loan it was asked for";
    // A failed detail leaves the very same cached entry in place, not a copy.
    EXPECT_EQ(model->getLoanInfo(1000), loan);
}

TEST_F(QVInvestModelDetailsTest, DebtDetailAsksForItsLoanUnlessTheLoanDetailIsCached) {
    // The demo debt 3001 is on loan 1001.
    struct Case {
        const char* name;
        std::function<void(QVInvestModelDetailsTest&)> cache;
        bool asksLoan;
    } cases[] = {
        {"loan not cached", [](QVInvestModelDetailsTest&) {}, true},
        {"only the list record", [](QVInvestModelDetailsTest& t) { t.listLoans(1001, 1); }, true},
        {"loan detail cached", [](QVInvestModelDetailsTest& t) { t.detailLoan(1001); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case, so the cache one case fills does not leak into the next.
        model = QVInvestModel::create(service);
        c.cache(*this);
        // Cleared after caching, so the bodies read below are only the requests this case's debt
        // query causes.
        sim->clearRequests();

        // Made before the debt query, so the loan-detail post that its reply may trigger is
        // recorded.
        PostRecorder loanPosts{std::string(Name::invest_detail_result)};
        const auto posted = sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });
        EXPECT_EQ(codeOf(posted), 0);
        EXPECT_EQ(at(posted, Key::key_debtid).toInt(), 3001);
        ASSERT_TRUE(model->getDebtInfo(3001));
        // The debt's record links to loan 1001 in every case, whatever was cached.
        EXPECT_EQ(model->getDebtInfo(3001)->baseInfo()->loanInfo()->baseInfo()->loanId, 1001);
        if (c.asksLoan) {
            // A list record alone has no detail, so it too makes the debt's reply ask for the
            // loan.
            ASSERT_TRUE(await([&] { return loanPosts.count() == 1; }));
            ASSERT_EQ(bodies("searchLoanDetail").size(), 1u);
            EXPECT_EQ(bodies("searchLoanDetail").front().value("loanid", 0), 1001);
        } else {
            // A loan detail asked now is answered after one the debt's reply
            // would have asked.
            sendAndAwait(Name::invest_detail_result, [&] { model->queryInvestDetail(4242); });
            ASSERT_EQ(bodies("searchLoanDetail").size(), 1u);
            EXPECT_EQ(bodies("searchLoanDetail").front().value("loanid", 0), 4242);
        }
    }

    // Runs on the model left by the last case.
    sim->queueReply("searchDebtDetail", failure());
    const auto failed = sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });
    EXPECT_EQ(codeOf(failed), 500);
    EXPECT_EQ(at(failed, Key::key_debtid).toInt(), 3001) << "a failure names the debt it was asked for";
}

TEST_F(QVInvestModelDetailsTest, DebtDetailKeepsWhatTheMarketListBrought) {
    sim->queueReply("searchDebtList", debtPage(3001, 1));
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });
    sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });

    const auto debt = model->getDebtInfo(3001);
    ASSERT_TRUE(debt);
    // payAmount comes from the detail reply; soldPrice and fee stay as the list gave them, with
    // the price's unit suffix stripped.
    EXPECT_DOUBLE_EQ(debt->payAmount, 4950.0);           // from the detail
    EXPECT_EQ(debt->baseInfo()->soldPrice, "4950");      // from the list
    EXPECT_EQ(debt->baseInfo()->fee, "24.75");
}

// A list refresh keeps the detail of a record it still lists, with the
// listed fields refreshed; the entry is a new one, so a screen holding the
// older one sees no change. A record the list no longer names goes.
// A list reply turns a cached detail back into the listed record, so that
// the next opening asks for the detail again; the entry a screen holds is
// replaced, never changed.
TEST_F(QVInvestModelDetailsTest, ListRefreshTurnsTheDetailBackIntoAListedRecord) {
    sim->queueReply("searchDebtList", debtPage(3001, 2));
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });
    sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });
    const auto heldDebt = model->getDebtInfo(3001);
    // The debt is held both from the list and with its detail before the refresh.
    ASSERT_TRUE(heldDebt && heldDebt->hasDetail());

    Json page = debtPage(3001, 2);
    page["debtList"][0]["soldprice"] = "4800元";
    page["debtList"][0]["fee"] = "24.00";
    sim->queueReply("searchDebtList", page);
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });
    auto debt = model->getDebtInfo(3001);
    ASSERT_TRUE(debt);
    EXPECT_FALSE(debt->hasDetail());
    EXPECT_EQ(debt->baseInfo()->soldPrice, "4800");
    EXPECT_EQ(debt->baseInfo()->fee, "24.00");
    // The refresh builds a new entry with the new listed fields and no detail; the held pointer
    // still sees the old price and payAmount.
    EXPECT_NE(debt, heldDebt);
    EXPECT_TRUE(heldDebt->hasDetail());
    EXPECT_EQ(heldDebt->baseInfo()->soldPrice, "4950") << "the held entry is not changed";
    EXPECT_DOUBLE_EQ(heldDebt->payAmount, 4950.0);

    // A new detail replaces it.
    sim->queueReply("searchDebtDetail", {{"statusCode", 0}, {"investorUserId", 10057}, {"loanid", 1001},
                                         {"payAmount", 4700.0}, {"debtResidueTime", 1000}});
    sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });
    // The new detail takes the payAmount from its reply and keeps the soldPrice the last list
    // gave.
    EXPECT_DOUBLE_EQ(model->getDebtInfo(3001)->payAmount, 4700.0);
    EXPECT_EQ(model->getDebtInfo(3001)->baseInfo()->soldPrice, "4800");

    // A next page naming it again turns it back too.
    sim->queueReply("searchDebtList", debtPage(3001, 1));
    // A next page (argument 1) that names the debt again also drops its detail.
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(1); });
    EXPECT_FALSE(model->getDebtInfo(3001)->hasDetail());

    // No longer listed: gone.
    sim->queueReply("searchDebtList", debtPage(3002, 1));
    sendAndAwait(Name::attorn_list_result, [&] { model->queryAttornList(0); });
    // A refresh not naming 3001 removes it from the cache.
    EXPECT_EQ(model->getDebtInfo(3001), nullptr);

    // Loans alike, in either list; the listed record keeps the older rate
    // when the list gives none.
    listLoans(1000, 2);
    detailLoan(1000);
    const auto heldLoan = model->getLoanInfo(1000);
    ASSERT_TRUE(heldLoan && heldLoan->hasDetail());
    const std::string heldTitle = heldLoan->baseInfo()->title;
    Json loans = loanPage(1000, 2);
    loans["investList"][0]["title"] = "L1000 新";
    sim->queueReply("searchInvestList", loans);
    sendAndAwait(Name::invest_list_result, [&] { model->queryInvestList(0); });
    auto loan = model->getLoanInfo(1000);
    ASSERT_TRUE(loan);
    EXPECT_FALSE(loan->hasDetail());
    EXPECT_EQ(loan->baseInfo()->title, "L1000 新");
    // The held loan keeps its old title and its parsed amount open.
    EXPECT_EQ(heldLoan->baseInfo()->title, heldTitle);
    EXPECT_DOUBLE_EQ(heldLoan->subjectAmount, 422500.0);
    detailLoan(1000);
    sim->queueReply("searchInvestList", loans);
    // The recommended list shares the product list's command and turns the detail back in the same
    // way.
    sendAndAwait(Name::recommended_list_result, [&] { model->queryRecommendedList(); });
    EXPECT_FALSE(model->getLoanInfo(1000)->hasDetail());
    sim->queueReply("searchInvestList", loanPage(1001, 1));
    sendAndAwait(Name::invest_list_result, [&] { model->queryInvestList(0); });
    // The invest list no longer names loan 1000, but the recommended list still does, so it stays
    // cached.
    EXPECT_TRUE(model->getLoanInfo(1000)) << "still recommended";
    sim->queueReply("searchInvestList", loanPage(1001, 1));
    sendAndAwait(Name::recommended_list_result, [&] { model->queryRecommendedList(); });
    // Once neither list names it, the loan is gone.
    EXPECT_EQ(model->getLoanInfo(1000), nullptr);
}

TEST_F(QVInvestModelDetailsTest, InstructionRepliesFillTheCachedLoan) {
    using Text = std::function<std::string(const ProductInfo&)>;
    struct Case {
        std::int32_t type;
        const char* command;
        Text stored;         // where the text goes; null: nowhere
        std::size_t documents; // the loan's documents after the reply
    } cases[] = {
        {1, "getProdectDescByLoanid", [](const ProductInfo& p) { return p.riskDisclosure; }, 1},
        {2, "getProdectDescByLoanid", [](const ProductInfo& p) { return p.disclaimer; }, 1},
        {3, "getProdectDescByLoanid", [](const ProductInfo& p) { return p.tradingManual; }, 1},
        {4, "getProdectDescByLoanid", [](const ProductInfo& p) { return p.projectInfo()->content; }, 1},
        {5, "getContractbByLoaid", nullptr, 0}, // the template has no documents: the list empties
        {7, "getProdectDescByLoanid", nullptr, 1},
    };
    // All cases write into the product info of this one cached loan.
    listLoans(1000, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A distinct text per type, so each case can tell its own text from the ones before.
        const std::string text = "说明 " + std::to_string(c.type);
        sim->queueReply(c.command, {{"statusCode", 0},
                                    {"content", text},
                                    {"loanProjectDocList", {{{"filename", "a.pdf"}, {"path", "https://h/a.pdf"}}}}});
        // A capture per case, so the unexpected-type message is checked only for type 7.
        LogCapture log;
        const auto posted = sendAndAwait(Name::project_info_result, [&] {
            if (c.type == 5)
                model->queryInvestContract(1000);
            else
                model->queryProjectInfo(1000, c.type);
        });
        const std::string logged = log.text();

        EXPECT_EQ(codeOf(posted), 0);
        EXPECT_EQ(at(posted, Key::key_loanid).toInt(), 1000);
        EXPECT_EQ(at(posted, Key::key_instruction_type).toInt(), c.type);
        // The contract text is posted only for type 5, the contract query.
        EXPECT_EQ(posted.userInfo.contains(Key::key_invest_contract_content), c.type == 5);
        EXPECT_EQ(at(posted, Key::key_invest_contract_content).toString(), c.type == 5 ? text : "");
        // The loan's product info exists after every reply, whichever type it answered.
        const auto product = model->getLoanInfo(1000)->productInfo;
        ASSERT_TRUE(product);
        if (c.stored) {
            EXPECT_EQ(c.stored(*product), text);
        }
        // One document for the description types; the contract reply leaves none.
        EXPECT_EQ(product->productFileArray.size(), c.documents);
        EXPECT_EQ(logged.find("Unexpected instruction type: 7") != std::string::npos, c.type == 7) << logged;
    }
    EXPECT_TRUE(model->getLoanInfo(1000)->productInfo->contractTemplate.empty()); // the template is never kept
}

TEST_F(QVInvestModelDetailsTest, ContractWithoutTextIsPostedWithoutIt) {
    struct Case {
        const char* name;
        Json reply;
        std::optional<std::string> contract; // none: the key is absent
    } cases[] = {
        {"no text", {{"statusCode", 0}}, std::nullopt},
        {"an empty text", {{"statusCode", 0}, {"content", ""}}, ""},
        {"a text", {{"statusCode", 0}, {"content", "合同"}}, "合同"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->queueReply("getContractbByLoaid", c.reply);
        const auto posted = sendAndAwait(Name::project_info_result, [&] { model->queryInvestContract(1000); });
        EXPECT_EQ(codeOf(posted), 0);
        EXPECT_EQ(at(posted, Key::key_instruction_type).toInt(), 5);
        EXPECT_EQ(at(posted, Key::key_loanid).toInt(), 1000);
        // The key is present exactly when the reply has "content", so an empty text is posted as
        // "" and a missing one not at all.
        ASSERT_EQ(posted.userInfo.contains(Key::key_invest_contract_content), c.contract.has_value());
        if (c.contract) {
            EXPECT_TRUE(at(posted, Key::key_invest_contract_content).isString());
            EXPECT_EQ(at(posted, Key::key_invest_contract_content).toString(), *c.contract);
        }
    }
}

TEST_F(QVInvestModelDetailsTest, InstructionForALoanNotCachedIsPostedAlone) {
    // No reply is queued for this command, so the simulator's own answer is used; the loan is not
    // cached.
    const auto posted = sendAndAwait(Name::project_info_result, [&] { model->queryProjectInfo(4242, 4); });
    EXPECT_EQ(codeOf(posted), 0);
    EXPECT_EQ(at(posted, Key::key_loanid).toInt(), 4242);
    EXPECT_EQ(at(posted, Key::key_instruction_type).toInt(), 4);
    // An instruction for a loan not cached is posted but caches nothing.
    EXPECT_EQ(model->getLoanInfo(4242), nullptr);

    sim->queueReply("getProdectDescByLoanid", failure());
    const auto failed = sendAndAwait(Name::project_info_result, [&] { model->queryProjectInfo(4242, 1); });
    EXPECT_EQ(codeOf(failed), 500);
    // A failed instruction reply is posted with neither the loan id nor the type.
    EXPECT_FALSE(failed.userInfo.contains(Key::key_loanid));
    EXPECT_FALSE(failed.userInfo.contains(Key::key_instruction_type));
}

TEST_F(QVInvestModelDetailsTest, InvestRecordsPageByTenAndARefreshEmptiesThemAtOnce) {
    sim->setHandler("searchInvestListByLoanid", [](const sim::RecordedRequest& request) {
        // Page 1 gives 10 records and any other page 4, with a total of 14.
        const int count = request.params.value("pageno", 0) == 1 ? 10 : 4;
        Json items = Json::array();
        for (int i = 0; i < count; ++i) items.push_back({{"investor", "13*****0001"}, {"amount", "100.00元"}});
        return Json{{"statusCode", 0}, {"totalrows", 14}, {"investList", items}};
    });
    auto records = [&] { return model->getInvestRecords(1000); };

    // No list yet: nothing to page on. (A first page goes after any page on
    // its way, so the pages asked are known once its reply is in.)
    model->queryInvestRecords(1000, 1);
    const auto posted = sendAndAwait(Name::invest_record_list, [&] { model->queryInvestRecords(1000, 0); });
    EXPECT_EQ(pagesAsked("searchInvestListByLoanid"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(at(posted, Key::key_loanid).toInt(), 1000);
    ASSERT_TRUE(records());
    EXPECT_EQ(records()->loanId, 1000);
    EXPECT_EQ(records()->records.size(), 10u);
    // 10 of 14 leaves more open.
    EXPECT_TRUE(records()->hasMore);

    // Asked twice while the page is on its way: sent once.
    sendAndAwait(Name::invest_record_list, [&] {
        model->queryInvestRecords(1000, 1);
        model->queryInvestRecords(1000, 1);
    });
    // The page size asked is 10.
    EXPECT_EQ(bodies("searchInvestListByLoanid").back().value("pagesize", 0), 10);
    EXPECT_EQ(bodies("searchInvestListByLoanid").back().value("loanid", 0), 1000);
    // 10 + 4 = 14 reaches the total and closes the paging.
    EXPECT_EQ(records()->records.size(), 14u);
    EXPECT_FALSE(records()->hasMore);

    model->queryInvestRecords(1000, 1); // no more: nothing sent
    sendAndAwait(Name::invest_record_list, [&] {
        model->queryInvestRecords(1000, 0);
        // A refresh empties the list at once, before its reply comes in.
        EXPECT_TRUE(records()->records.empty());
    });
    // Page 1, page 2, then the refresh's page 1; the call with no more left sent nothing.
    EXPECT_EQ(pagesAsked("searchInvestListByLoanid"), (std::vector<std::int64_t>{1, 2, 1}));
    EXPECT_EQ(records()->records.size(), 10u);

    sim->queueReply("searchInvestListByLoanid", failure());
    const auto failed = sendAndAwait(Name::invest_record_list, [&] { model->queryInvestRecords(1000, 0); });
    EXPECT_EQ(codeOf(failed), 500);
    EXPECT_FALSE(failed.userInfo.contains(Key::key_loanid));
    // The failure came after the refresh had already emptied the list.
    EXPECT_TRUE(records()->records.empty()); // a failed refresh leaves the list empty
}

TEST_F(QVInvestModelDetailsTest, RecordsRefreshDropsTheNextPageOnItsWay) {
    auto page = [](int count, const std::string& investor) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i) items.push_back({{"investor", investor}, {"amount", "100.00元"}});
        return Json{{"statusCode", 0}, {"totalrows", 30}, {"investList", items}};
    };
    sim->queueReply("searchInvestListByLoanid", page(10, "first"));
    sendAndAwait(Name::invest_record_list, [&] { model->queryInvestRecords(1000, 0); });
    const auto records = [&] { return model->getInvestRecords(1000)->records; };
    // Page 1 answers with 3 "refreshed" records, other pages with 10 "second" ones; the checks
    // expect the list empty once the refresh is sent and then only the 3 refreshed.
    refreshWhileANextPageIsOnItsWay(
        "searchInvestListByLoanid", Name::invest_record_list,
        [&](std::int64_t p) { return p == 1 ? page(3, "refreshed") : page(10, "second"); },
        [&] { model->queryInvestRecords(1000, 1); }, [&] { model->queryInvestRecords(1000, 0); },
        [&] { EXPECT_TRUE(records().empty()) << "the refresh emptied the list; page 2 is dropped"; },
        [&] {
            ASSERT_EQ(records().size(), 3u);
            EXPECT_EQ(records().front()->investor, "refreshed");
        });
}

TEST_F(QVInvestModelDetailsTest, RedEnvelopesAskWithTheCachedLoansKindsAndPostTheList) {
    // The listed loan's way "0,2" is expected to match voucher plus trial money.
    listLoans(1000, 1); // way "0,2"
    struct Case {
        std::int32_t loanId;
        std::string way;
    } cases[] = {
        {1000, RedEnvelopeTypes::convertRedEnvelopeTypeToWay(RedEnvelopeTypes::kVoucher | RedEnvelopeTypes::kTrialMoney)},
        {4242, RedEnvelopeTypes::convertRedEnvelopeTypeToWay(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loanId);
        const auto posted = sendAndAwait(Name::available_red_envelope,
                                         [&] { model->queryAvailableRedEnvelopeList(c.loanId, 1999.5); });
        const Json body = bodies("searchInvestRedMoneyList").back();
        EXPECT_EQ(body.value("loanid", 0), c.loanId);
        EXPECT_EQ(body.value("isWay", "?"), c.way);

        EXPECT_EQ(codeOf(posted), 0);
        EXPECT_EQ(at(posted, Key::key_loanid).toInt(), c.loanId);
        // The invest amount is posted as a double, so 1999.5 is not cut to an integer.
        EXPECT_TRUE(at(posted, Key::invest_amount).isDouble());
        EXPECT_DOUBLE_EQ(at(posted, Key::invest_amount).toDouble(), 1999.5);
        EXPECT_EQ(at(posted, Key::red_envelop_list).asVector<RedEnvelope>().size(), 2u);
    }

    sim->queueReply("searchInvestRedMoneyList", failure());
    const auto failed =
        sendAndAwait(Name::available_red_envelope, [&] { model->queryAvailableRedEnvelopeList(1000, 100); });
    EXPECT_EQ(codeOf(failed), 500);
    // A failed reply is posted without the loan id or a list.
    EXPECT_FALSE(failed.userInfo.contains(Key::key_loanid));
    EXPECT_FALSE(failed.userInfo.contains(Key::red_envelop_list));
}

// A failed agreement reply replaces nothing: the agreement held stays.
TEST_F(QVInvestModelDetailsTest, AFailedAgreementReplyLeavesTheOneHeld) {
    // The debt id is sent as a decimal text.
    const auto posted = sendAndAwait(Name::debtAgreement_Info, [&] { model->queryDebtAgreementInfo(3001); });
    EXPECT_EQ(codeOf(posted), 0);
    // The id goes out as the string "3001", not a number.
    EXPECT_EQ(bodies("getDebtAgreement").back()["debtid"], Json("3001"));
    EXPECT_EQ(base::valueFor(posted.userInfo, Key::key_debtid).toInt(-1), 3001);
    ASSERT_TRUE(model->agreementInfo(3001));
    EXPECT_EQ(model->agreementInfo(3001)->contractTitle, "债权转让协议");
    // The agreement is kept by debt id; another id finds nothing.
    EXPECT_EQ(model->agreementInfo(3002), nullptr);

    sim->queueReply("getDebtAgreement", failure());
    const auto failed = sendAndAwait(Name::debtAgreement_Info, [&] { model->queryDebtAgreementInfo(3001); });
    EXPECT_EQ(codeOf(failed), 500);
    // The failure post still names the debt.
    EXPECT_EQ(base::valueFor(failed.userInfo, Key::key_debtid).toInt(-1), 3001);
    ASSERT_TRUE(model->agreementInfo(3001));
    EXPECT_EQ(model->agreementInfo(3001)->contractTitle, "债权转让协议");
}

TEST_F(QVInvestModelDetailsTest, BannerFailureIsLoggedAndNotPosted) {
    const auto posted = sendAndAwait(Name::banner_list_updated, [&] { model->queryBannerList(); });
    // A banner post carries no object; the banners are read from the model.
    EXPECT_EQ(posted.object, nullptr);
    ASSERT_EQ(model->bannerList().size(), 2u);
    EXPECT_EQ(model->bannerList()[0]->bannerUrl, "https://h/banner/1.png");

    PostRecorder posts{std::string(Name::banner_list_updated)};
    LogCapture log;
    sim->queueReply("getBannerList", failure());
    model->queryBannerList();
    // The failure is logged where it would be posted.
    const std::string failed = "Query banner list failed, error:500, message:系统繁忙";
    // No post comes, so the wait is for the log line.
    ASSERT_TRUE(await([&] { return log.text().find(failed) != std::string::npos; })) << log.text();
    EXPECT_EQ(posts.count(), 0u);
    // The two banners held from before stay.
    EXPECT_EQ(model->bannerList().size(), 2u);
}

TEST_F(QVInvestModelDetailsTest, ChecksRunOnTheCachedRecordOrOnNone) {
    auto user = std::make_shared<::testing::NiceMock<MockUserModel>>();
    auto account = std::make_shared<AccountInfo>();
    // Makes the logged-in user the seller of debt 3001, so the transfer check sees an own debt.
    account->uId = 10057; // the seller of the demo debt
    ON_CALL(*user, isLogin()).WillByDefault(::testing::Return(true));
    ON_CALL(*user, isAuthenticated()).WillByDefault(::testing::Return(true));
    ON_CALL(*user, getAccountInfo()).WillByDefault(::testing::Return(account));
    service->setUserModel(user);

    detailLoan(1000); // 422500 open, from 100 by 100
    sendAndAwait(Name::attorn_detail_result, [&] { model->queryAttornDetail(3001); });

    // 1000 is at least 100, a step of 100, and within 200000 and the 422500 open, so the check
    // passes.
    EXPECT_EQ(model->investCheck(1000, 1000), RequestResultCode::Success);
    // Loan 1002 is not cached, so nothing is open and any amount is above it.
    EXPECT_EQ(model->investCheck(1002, 1000), RequestResultCode::AmountAboveOpen); // no loan: nothing open
    EXPECT_EQ(model->attornCheck(3001), RequestResultCode::OwnLoanOrDebt);
    // Debt 3999 is not cached, so there is no seller to match the user and the check passes.
    EXPECT_EQ(model->attornCheck(3999), RequestResultCode::Success); // no debt: no seller
}

} // namespace
