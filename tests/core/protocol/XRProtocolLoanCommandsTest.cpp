/*
 * Drives XRProtocol's loan and investment queries against CommandTest's simulated server and
 * checks both ends of each call. One end is the body each query sends; the other is the parsed
 * records and echoed arguments the delegate receives. Most tests use run(), which takes a setup
 * that installs one delegate expectation and then the query to start. The expectation sets called
 * once its callback has arrived. Replies come from the simulator's canned data unless a test
 * queues one with queueReply for the next request of that command. The failure test checks that
 * each callback still carries the caller's arguments alongside empty data.
 */
#include "core/foundation/TimeUtils.h"
#include "core/models/records/BannerInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/InvestRecord.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/RedEnvelope.h"
#include "tests/core/protocol/CommandTest.h"

using ::testing::_;
using ::testing::IsEmpty;

class LoanCommandsTest : public CommandTest {};

TEST_F(LoanCommandsTest, RequestBodiesCarryTheirFields) {
    // Each row gives the command name, the call that sends it and the exact body expected. The
    // rows show several derived values. queryRecommendedList sends page 1, size 5, isindex 0 and
    // searchtype 1. queryInvestList(3, 10, 2) sends isindex 1 and searchtype 0, and its third
    // argument is absent from the body. Instruction type 2 goes out as "D". An amount of 1999.99
    // goes out as 1999, and kinds 1|2 go out as their way string. queryMyInvestList sends its
    // third argument as searchtype and leaves out the fourth.
    const BodyCase cases[] = {
        {"getBannerList", [](XRProtocol& p) { p.queryBannerList(); }, Json::object(), false},
        {"searchInvestList", [](XRProtocol& p) { p.queryRecommendedList(); },
         {{"pageno", 1}, {"pagesize", 5}, {"isindex", 0}, {"searchname", 50}, {"searchtype", 1}}, false},
        {"searchInvestList", [](XRProtocol& p) { p.queryInvestList(3, 10, 2); },
         {{"pageno", 3}, {"pagesize", 10}, {"isindex", 1}, {"searchname", 50}, {"searchtype", 0}}, false},
        {"searchLoanDetail", [](XRProtocol& p) { p.queryLoanDetail(1000); }, {{"loanid", 1000}}, false},
        {"getProdectDescByLoanid", [](XRProtocol& p) { p.queryProjectInstruction(1000, 2); },
         {{"loanid", 1000}, {"type", "D"}}},
        {"getContractbByLoaid", [](XRProtocol& p) { p.queryContractTemplate(1000); }, {{"loanid", 1000}}},
        {"searchInvestListByLoanid", [](XRProtocol& p) { p.queryInvestRecordList(2, 20, 1000); },
         {{"pageno", 2}, {"pagesize", 20}, {"loanid", 1000}}, false},
        {"searchInvestRedMoneyList", [](XRProtocol& p) { p.queryAvailableRedEnvelopeList(1000, 1999.99, 1 | 2); },
         {{"amount", 1999}, {"type", 0}, {"loanid", 1000}, {"isWay", XRProtocol::convertRedEnvelopeTypeToWay(3)},
          {"searchtype", 20}}},
        {"searchMyInvestList", [](XRProtocol& p) { p.queryMyInvestList(1, 12, 3, 5); },
         {{"pageno", 1}, {"pagesize", 12}, {"searchtype", 3}}},
    };
    expectBodies(cases);
}

TEST_F(LoanCommandsTest, ProductListsBecomeLoansWithListStatuses) {
    // Seven items cover every status the list conversion handles, plus one it maps to 0.
    sim_->queueReply("searchInvestList",
                     Json::parse(R"({"statusCode":0,"totalrows":40,"investList":[
                        {"loanid":1,"status":300,"salesRate":0.5,"progress":15.55,"term":"个月","termCount":12},
                        {"loanid":2,"status":301},{"loanid":3,"status":302},{"loanid":4,"status":400},
                        {"loanid":5,"status":500},{"loanid":6,"status":600},{"loanid":7,"status":200}]})"));
    List<LoanInfo> loans;
    run([&](bool& called) {
            // The total of 40 comes from totalrows, and the final 6 is the caller's third argument
            // echoed back.
            EXPECT_CALL(*delegate_, onQueryInvestListResult(IsResult(0, ""), 40, _, 6))
                .WillOnce([&](const Result&, std::int32_t, const List<LoanInfo>& list, std::int64_t) {
                    loans = list, called = true;
                });
        },
        [](XRProtocol& p) { p.queryInvestList(1, 10, 6); });
    ASSERT_EQ(loans.size(), 7u);
    // The expected mapping is 300 and 301 kept, 302, 400, 500 and 600 each shown as 500, and 200
    // shown as 0.
    const std::int32_t statuses[] = {300, 301, 500, 500, 500, 500, 0};
    for (std::size_t i = 0; i < loans.size(); ++i) EXPECT_EQ(loans[i]->status(), statuses[i]) << "item " << i;
    // A progress of 15.55 is shown with one decimal and a percent sign.
    EXPECT_EQ(loans[0]->progressStr, "15.6%");
    EXPECT_DOUBLE_EQ(loans[0]->salesRate, 0.5);
    EXPECT_EQ(loans[0]->termCount, 12);

    // No reply is queued here, so the simulator's canned recommended list answers.
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryRecommendedListResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const List<LoanInfo>& list) {
                    ASSERT_FALSE(list.empty());
                    EXPECT_EQ(list[0]->title, "安心盈 A001");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryRecommendedList(); });
}

TEST_F(LoanCommandsTest, LoanDetailSplitsTheTermAndSetsTheDeadline) {
    auto clock = base::RunLoop::main().useTestClock();
    // Fixes the wall clock so that TimeUtils::date() and the deadline derived from it are
    // deterministic.
    clock->setWallTime(base::WallTime(std::chrono::seconds(1'478'570'400)));
    std::shared_ptr<LoanDetail> detail;
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryLoanDetailResult(IsResult(0, ""), _))
                .WillOnce([&](const Result&, const std::shared_ptr<LoanDetail>& got) { detail = got, called = true; });
        },
        [](XRProtocol& p) { p.queryLoanDetail(1000); });
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->baseInfo()->termCount, 3);
    EXPECT_EQ(detail->baseInfo()->term, "个月");
    EXPECT_EQ(detail->baseInfo()->status(), 300);
    EXPECT_DOUBLE_EQ(detail->totalAmount, 500000.0);
    // 42'250'000 cents is the 422'500.0 subject amount that the own-investment test reads.
    EXPECT_EQ(detail->subjectAmountCents(), 42'250'000);
    EXPECT_DOUBLE_EQ(detail->rate, 0.5);
    // The deadline is the start of the current date plus 259'200 s, which is 3 × 86'400.
    EXPECT_DOUBLE_EQ(detail->deadline, TimeUtils::timeIntervalSince1970(TimeUtils::date()) + 259'200.0);
}

TEST_F(LoanCommandsTest, InstructionContractAndRecordsKeepTheCallersArguments) {
    run([&](bool& called) {
            // The final 4 is the caller's type, passed back unchanged; the loan id 1000 is echoed
            // the same way.
            EXPECT_CALL(*delegate_, onQueryProjectInstructionResult(IsResult(0, ""), 1000, _, _, 4))
                .WillOnce([&](const Result&, std::int32_t, const std::optional<std::string>& text,
                              const List<ProductFileInfo>& documents, std::int32_t) {
                    ASSERT_TRUE(text);
                    EXPECT_NE(text->find("抵押"), std::string::npos);
                    ASSERT_EQ(documents.size(), 2u);
                    EXPECT_EQ(documents[1]->fileName, "车辆抵押登记证明.pdf");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryProjectInstruction(1000, 4); });
    // A reply with content but no file list gives the text and an empty document list, and the
    // caller's 7 and 1 come back unchanged.
    sim_->queueReply("getProdectDescByLoanid", {{"statusCode", 0}, {"content", "暂无说明"}});
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryProjectInstructionResult(IsResult(0, ""), 7, std::optional<std::string>("暂无说明"),
                                                                   IsEmpty(), 1))
                .WillOnce([&] { called = true; });
        },
        [](XRProtocol& p) { p.queryProjectInstruction(7, 1); });
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryContractTemplateResult(IsResult(0, ""), 1000,
                                                                  ::testing::Optional(::testing::HasSubstr("借款协议"))))
                .WillOnce([&] { called = true; });
        },
        [](XRProtocol& p) { p.queryContractTemplate(1000); });
    // A reply without text gives none; an empty text stays empty.
    for (const auto& [reply, contract] :
         {std::pair{Json{{"statusCode", 0}}, std::optional<std::string>()},
          std::pair{Json{{"statusCode", 0}, {"content", ""}}, std::optional<std::string>("")}}) {
        sim_->queueReply("getContractbByLoaid", reply);
        // The structured binding is copied into an init-capture because a lambda cannot capture a
        // structured binding directly in C++17.
        run([&, contract = contract](bool& called) {
                EXPECT_CALL(*delegate_, onQueryContractTemplateResult(IsResult(0, ""), 1000, contract))
                    .WillOnce([&] { called = true; });
            },
            [](XRProtocol& p) { p.queryContractTemplate(1000); });
    }
    run([&](bool& called) {
            EXPECT_CALL(*delegate_, onQueryInvestRecordListResult(IsResult(0, ""), 1000, _))
                .WillOnce([&](const Result&, std::int32_t, const List<InvestRecord>& list) {
                    ASSERT_EQ(list.size(), 4u);
                    // The amount stays a formatted string, not a number.
                    EXPECT_EQ(list[1]->amount, "50000.00");
                    EXPECT_EQ(list[1]->loadId, 1000);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryInvestRecordList(1, 10, 1000); });
    run([&](bool& called) {
            // The callback gets the caller's 1999.99, not the truncated 1999 that was sent.
            EXPECT_CALL(*delegate_, onQueryAvailableRedEnvelopeListResult(IsResult(0, ""), 1000, 1999.99, _))
                .WillOnce([&](const Result&, std::int32_t, double, const List<RedEnvelope>& list) {
                    ASSERT_EQ(list.size(), 2u);
                    EXPECT_EQ(list[0]->redId, "R20161101001");
                    EXPECT_EQ(list[0]->beginDate, "2016-11-01 00:00:00");
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryAvailableRedEnvelopeList(1000, 1999.99, 1); });
}

TEST_F(LoanCommandsTest, OwnInvestmentsFillTheNestedLoan) {
    run([&](bool& called) {
            // The callback's arguments are the caller's third argument (1), then the total (3),
            // then the caller's fourth argument (9). The failure case shows the same pattern: 2, 0
            // and 5.
            EXPECT_CALL(*delegate_, onQueryMyInvestListResult(IsResult(0, ""), 1, 3, _, 9))
                .WillOnce([&](const Result&, std::int64_t, std::int32_t, const List<InvestInfo>& list, std::int64_t) {
                    ASSERT_EQ(list.size(), 3u);
                    EXPECT_EQ(list[0]->investId, 90001);
                    EXPECT_EQ(list[0]->loanInfo()->baseInfo()->statusName, "投资中");
                    EXPECT_EQ(list[0]->loanInfo()->baseInfo()->termCount, 3);
                    EXPECT_DOUBLE_EQ(list[0]->loanInfo()->subjectAmount, 422500.0);
                    called = true;
                });
        },
        [](XRProtocol& p) { p.queryMyInvestList(1, 12, 1, 9); });
}

TEST_F(LoanCommandsTest, FailuresCallBackWithNothingAndTheCallersArguments) {
    // Every command but searchInvestList is failed through failNext, and each must still answer
    // with the same 500 result.
    for (const char* command : {"getBannerList", "searchLoanDetail", "getProdectDescByLoanid", "getContractbByLoaid",
                                "searchInvestListByLoanid", "searchInvestRedMoneyList", "searchMyInvestList"})
        failNext(command);
    // searchInvestList needs two queued failures because queryRecommendedList and queryInvestList
    // both send it.
    sim_->queueReply("searchInvestList", {{"statusCode", 500}, {"statusMessage", "系统繁忙"}});
    sim_->queueReply("searchInvestList", {{"statusCode", 500}, {"statusMessage", "系统繁忙"}});
    const auto failed = IsResult(500, "系统繁忙");
    int calls = 0;
    const auto count = [&] { ++calls; };
    EXPECT_CALL(*delegate_, onQueryBannerListResult(failed, IsEmpty())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryRecommendedListResult(failed, IsEmpty())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryInvestListResult(failed, 0, IsEmpty(), 4)).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryLoanDetailResult(failed, std::shared_ptr<LoanDetail>())).WillOnce(count);
    // A failed instruction query gives no text at all.
    EXPECT_CALL(*delegate_, onQueryProjectInstructionResult(failed, 1000, std::optional<std::string>(), IsEmpty(), 3))
        .WillOnce(count);
    // A failed contract query, unlike the instruction query, gives an empty string rather than no
    // value.
    EXPECT_CALL(*delegate_, onQueryContractTemplateResult(failed, 1000, std::optional<std::string>(""))).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryInvestRecordListResult(failed, 1000, IsEmpty())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryAvailableRedEnvelopeListResult(failed, 1000, 88.8, IsEmpty())).WillOnce(count);
    EXPECT_CALL(*delegate_, onQueryMyInvestListResult(failed, 2, 0, IsEmpty(), 5)).WillOnce(count);
    protocol_->queryBannerList();
    protocol_->queryRecommendedList();
    protocol_->queryInvestList(1, 10, 4);
    protocol_->queryLoanDetail(1000);
    protocol_->queryProjectInstruction(1000, 3);
    protocol_->queryContractTemplate(1000);
    protocol_->queryInvestRecordList(1, 10, 1000);
    protocol_->queryAvailableRedEnvelopeList(1000, 88.8, 1);
    protocol_->queryMyInvestList(1, 12, 2, 5);
    // The callbacks may arrive in any order, so this waits until all nine have been counted.
    ASSERT_TRUE(await([&] { return calls == 9; }));
}
