/*
 * Tests that BRQService only relays: requests go to the protocol mock with their arguments
 * unchanged, and protocol replies go to the user, investment or configuration model mock. The
 * fixture uses strict mocks, so any call a test does not expect fails it, which is how tests show
 * that a reply reaches no model. Expectations compare shared pointers by address, so a model must
 * receive the very object the service was handed. When no model is attached, or the attached one
 * has been destroyed, the reply is written to the log instead; one test captures console output
 * and looks for the line each reply writes.
 */
#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/models/records/BannerInfo.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/FundsFlow.h"
#include "core/models/records/GoodsInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/InvestRecord.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/records/NoticeInfo.h"
#include "core/models/records/PointRecord.h"
#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/ProjectInfo.h"
#include "core/models/records/RedEnvelope.h"
#include "core/models/records/SystemConfigs.h"
#include "core/models/records/UpdateInfo.h"
#include "core/models/records/UserPoint.h"
#include "core/protocol/BRQService.h"
#include "tests/support/mocks/ProtocolMocks.h"

#include <gtest/gtest.h>

#include <functional>

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::NiceMock;
using ::testing::Optional;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// A one-element list of a default-constructed T; comparing two such vectors compares that single
// pointer, so a forwarded copy of the list matches while a list holding other objects does not.
template <class T>
std::vector<std::shared_ptr<T>> one() {
    return {std::make_shared<T>()};
}

// The fixture only creates the service; each test attaches the model mocks it needs, and any model
// left unattached counts as missing.
class BRQServiceRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = BRQService::create(protocol_);
        // result_ gets code -5 from its constructor and the message "m" here, so logged lines show
        // both as "-5-m".
        result_->message = "m";
    }

    // Built in the member initializer, which runs before SetUp, so the setDelegate call
    // BRQService::create makes is already expected when the strict mock receives it.
    std::shared_ptr<StrictMock<MockProtocol>> protocol_ = [] {
        auto protocol = std::make_shared<StrictMock<MockProtocol>>();
        EXPECT_CALL(*protocol, setDelegate(_));
        return protocol;
    }();
    // Strict model mocks: a call with no matching EXPECT_CALL fails the test, so an unattached or
    // unexpected route is caught.
    std::shared_ptr<StrictMock<MockUserModel>> user_ = std::make_shared<StrictMock<MockUserModel>>();
    std::shared_ptr<StrictMock<MockInvestModel>> invest_ = std::make_shared<StrictMock<MockInvestModel>>();
    std::shared_ptr<StrictMock<MockConfigModel>> config_ = std::make_shared<StrictMock<MockConfigModel>>();
    std::shared_ptr<BRQService> service_;
    std::shared_ptr<RequestResult> result_ = std::make_shared<RequestResult>(-5);
};

// create has to hand the protocol a delegate that is the service itself, and the service has to
// keep the protocol it was given.
TEST(BRQServiceCreateTest, BecomesTheProtocolsDelegate) {
    auto protocol = std::make_shared<StrictMock<MockProtocol>>();
    std::shared_ptr<IBRQProtocolDelegate> delegate;
    // Keeps the delegate the service registers so its address can be checked below.
    EXPECT_CALL(*protocol, setDelegate(_)).WillOnce([&](const auto& d) { delegate = d; });
    auto service = BRQService::create(protocol);
    // The comparison goes through IBRQProtocolDelegate* because the interface part of the object
    // may sit at a different address than the object as a whole.
    EXPECT_EQ(delegate.get(), static_cast<IBRQProtocolDelegate*>(service.get()));
    EXPECT_EQ(service->protocol(), protocol);
}

// Each reply the service receives as protocol delegate is forwarded to a user-model method whose
// name often differs, for example onQueryMyDebtResult to onQueryResultAttronList,
// onQueryMyPointsResult to onQueryMyPointResult and sellDebtResult to onTransferResult, with the
// remaining arguments unchanged.
TEST_F(BRQServiceRoutingTest, UserRepliesReachTheUserModel) {
    service_->setUserModel(user_);
    const auto account = std::make_shared<AccountInfo>();
    const auto balance = std::make_shared<BalanceInfo>();
    const auto invests = one<InvestInfo>();
    const auto trades = one<DebtTradeInfo>();
    const auto flows = one<FundsFlow>();
    const auto envelopes = one<RedEnvelope>();
    const auto points = one<PointRecord>();
    const auto goods = one<GoodsInfo>();
    const auto messages = one<MessageInfo>();
    const auto userPoint = std::make_shared<UserPoint>();
    const auto configs = std::make_shared<SystemConfigs>();
    const auto code = std::make_shared<InviteCode>();
    const auto invite = std::make_shared<InviteInfo>();

    // The verify-code reply below carries an aim and a code, but the model is only handed the
    // result.
    EXPECT_CALL(*user_, onGetVerifyCodeResult(result_));
    EXPECT_CALL(*user_, onUserRegistResult(result_));
    EXPECT_CALL(*user_, onUserResetResult(result_));
    EXPECT_CALL(*user_, onModifyPasswordResult(result_));
    // The login answer is not compared; only the arrival of the same result is checked.
    EXPECT_CALL(*user_, onLoginResult(result_, ::testing::_));
    // The new address, given as a plain std::string, must arrive as an optional holding "new".
    EXPECT_CALL(*user_, onRequestUrlUpdateResult(result_, "old", Optional(std::string("new"))));
    EXPECT_CALL(*user_, onQueryMyAccountInfoResult(result_, account));
    EXPECT_CALL(*user_, onQueryResultAccountBalance(result_, balance));
    EXPECT_CALL(*user_, onQueryResultInvestList(result_, 3, 40, invests, 1));
    EXPECT_CALL(*user_, onQueryResultAttronList(result_, 6u, 41, trades, 0));
    EXPECT_CALL(*user_, onQueryMyFundsFlowResult(result_, 42, flows, 1));
    EXPECT_CALL(*user_, onQueryMyRedEnvelopeListResult(result_, 43, envelopes, 0));
    EXPECT_CALL(*user_, onQueryMyPointListResult(result_, 44, points, 1));
    EXPECT_CALL(*user_, onQueryProductListResult(result_, 45, goods, 0));
    EXPECT_CALL(*user_, onQueryMessageCountResult(result_, 46, messages, 1));
    EXPECT_CALL(*user_, onQueryUnReadMessageCount(result_, 5));
    EXPECT_CALL(*user_, onQueryMyPointResult(result_, userPoint));
    EXPECT_CALL(*user_, onQueryResultSysConfigs(result_, configs));
    EXPECT_CALL(*user_, onExchangeResult(result_));
    EXPECT_CALL(*user_, onQueryInviteCode(result_, code));
    EXPECT_CALL(*user_, onSendReadMessageId(result_));
    EXPECT_CALL(*user_, onDeleteMessage(result_));
    EXPECT_CALL(*user_, onQueryInviteFriendListResult(result_, invite));
    EXPECT_CALL(*user_, onTransferResult(result_, 77));
    EXPECT_CALL(*user_, onTransferUndoResult(result_, 78));

    // The aim 1 and the code "123456" stop at the service, since the expectation above takes the
    // result alone.
    service_->onGetVerifyCodeResult(result_, 1, std::string("123456"));
    service_->onRegisterResult(result_);
    service_->onResetPasswordResult(result_);
    service_->onChangePasswordResult(result_);
    service_->onLoginResult(result_, LoginAnswer{});
    service_->onRequestUrlUpdateResult(result_, "old", std::string("new"));
    service_->onQueryMyAccountInfoResult(result_, account);
    service_->onQueryMyAccountBalanceResult(result_, balance);
    service_->onQueryMyInvestListResult(result_, 3, 40, invests, 1);
    service_->onQueryMyDebtResult(result_, 6u, 41, trades, 0);
    service_->onQueryMyFundsFlowResult(result_, 42, flows, 1);
    service_->onQueryMyRedEnvelopeListResult(result_, 43, envelopes, 0);
    service_->onQueryMyPointListResult(result_, 44, points, 1);
    service_->onQueryProductListResult(result_, 45, goods, 0);
    service_->onQueryMessageCountResult(result_, 46, messages, 1);
    service_->onQueryUnReadMessageCount(result_, 5);
    service_->onQueryMyPointsResult(result_, userPoint);
    service_->onQuerySystemConfigResult(result_, configs);
    service_->onExchangeResult(result_);
    service_->onQueryInviteCode(result_, code);
    service_->onSendReadMessage(result_);
    service_->onDeleteMessage(result_);
    service_->onQueryInviteFriendListResult(result_, invite);
    service_->sellDebtResult(result_, 77);
    service_->unSellDebtResult(result_, 78);
    // Replies that no model takes.
    service_->onQueryMyInfoResult(result_, account);
    // Only the user model is attached and it is strict, so any forwarding of these three replies
    // would fail the test.
    service_->onQueryMyWithdrawStatusResult(result_, 3, 1);
    service_->onRequestNewCompanyNotice(result_, 9);
}

// Banner, loan, debt, instruction, project, record, red envelope and agreement replies go to the
// investment model unchanged, down to the amount 1999.99 and each list's trailing integer.
TEST_F(BRQServiceRoutingTest, LoanAndDebtRepliesReachTheInvestmentModel) {
    service_->setInvestModel(invest_);
    const auto banners = one<BannerInfo>();
    const auto loans = one<LoanInfo>();
    const auto debts = one<DebtInfo>();
    const auto loan = std::make_shared<LoanDetail>();
    const auto debt = std::make_shared<DebtDetail>();
    const auto files = one<ProductFileInfo>();
    const auto project = std::make_shared<ProjectInfo>();
    const auto records = one<InvestRecord>();
    const auto envelopes = one<RedEnvelope>();
    const auto agreement = std::make_shared<DebtAgreementInfo>();

    EXPECT_CALL(*invest_, onQueryResultBannerList(result_, banners));
    EXPECT_CALL(*invest_, onQueryResultRecommendedList(result_, loans));
    EXPECT_CALL(*invest_, onQueryResultInvestList(result_, 30, loans, 1));
    EXPECT_CALL(*invest_, onQueryResultAttornList(result_, 31, debts, 0));
    EXPECT_CALL(*invest_, onQueryResultLoanDetail(result_, loan));
    EXPECT_CALL(*invest_, onQueryResultDebtDetail(result_, debt));
    // The instruction text arrives wrapped in an optional, with the file list and type 1 passed as
    // given.
    EXPECT_CALL(*invest_, onQueryResultInstruction(result_, 12, Optional(std::string("risk")), files, 1));
    EXPECT_CALL(*invest_, onQueryResultProjectInfo(result_, 13, project));
    EXPECT_CALL(*invest_, onQueryResultRecordList(result_, 14, records));
    EXPECT_CALL(*invest_, onQueryResultRedEnvelopeList(result_, 15, 1999.99, envelopes));
    EXPECT_CALL(*invest_, onQueryDebtAgreementResult(result_, agreement));

    service_->onQueryBannerListResult(result_, banners);
    service_->onQueryRecommendedListResult(result_, loans);
    service_->onQueryInvestListResult(result_, 30, loans, 1);
    service_->onQueryDebtListResult(result_, 31, debts, 0);
    service_->onQueryLoanDetailResult(result_, loan);
    service_->onQueryDebtDetailResult(result_, debt);
    service_->onQueryProjectInstructionResult(result_, 12, std::string("risk"), files, 1);
    service_->onQueryProjectInfoResult(result_, 13, project);
    service_->onQueryInvestRecordListResult(result_, 14, records);
    service_->onQueryAvailableRedEnvelopeListResult(result_, 15, 1999.99, envelopes);
    service_->onQueryDebtAgreementResult(result_, agreement);
}

// The contract template has a reply of its own, which the service turns into an instruction reply
// with an empty file list and type 5, keeping the id and the text.
TEST_F(BRQServiceRoutingTest, ContractTemplateArrivesAsAnInstructionOfType5) {
    service_->setInvestModel(invest_);
    EXPECT_CALL(*invest_, onQueryResultInstruction(result_, 12, Optional(std::string("contract")), IsEmpty(), 5));
    service_->onQueryContractTemplateResult(result_, 12, "contract");
    // No text stays none.
    EXPECT_CALL(*invest_, onQueryResultInstruction(result_, 13, std::optional<std::string>(), IsEmpty(), 5));
    service_->onQueryContractTemplateResult(result_, 13, std::nullopt);
}

// Notice list and version replies go to the configuration model, including both trailing integers
// of the notice list.
TEST_F(BRQServiceRoutingTest, NoticeAndVersionRepliesReachTheConfigurationModel) {
    service_->setConfigModel(config_);
    const auto notices = one<NoticeInfo>();
    const auto update = std::make_shared<UpdateInfo>();
    EXPECT_CALL(*config_, onQueryNoticeList(result_, 20, notices, 1, 2));
    EXPECT_CALL(*config_, onCheckVersion(result_, update));
    service_->onQueryNoticeList(result_, 20, notices, 1, 2);
    service_->onCheckVersion(result_, update);
}

// A default-constructed result delivers the newest notice id 88, while the fixture's result_ with
// code -5 delivers nothing.
TEST_F(BRQServiceRoutingTest, NewestNoticeIdReachesTheModelOnSuccessOnly) {
    service_->setConfigModel(config_);
    const auto success = std::make_shared<RequestResult>();
    EXPECT_CALL(*config_, onQueryNewNoticeListResult(success, 88));
    service_->onQueryNewNoticeListResult(success, 88);
    service_->onQueryNewNoticeListResult(result_, 0); // the strict mock refuses any call
}

// What the console printer shows while `run` runs.
std::string consoleOf(const std::function<void()>& run) {
    ::testing::internal::CaptureStdout();
    // Runs while gtest captures standard output.
    run();
    // Flushing before reading makes whatever the logger still holds reach standard output while
    // the capture is on.
    Logger::sharedInstance().flush();
    return ::testing::internal::GetCapturedStdout();
}

// No model is attached in this test, so every reply below takes the missing-model path and is only
// logged.
TEST_F(BRQServiceRoutingTest, RepliesForAMissingModelAreLoggedAndDropped) {
    // Starts from a fresh logger so earlier settings or buffered output cannot reach these
    // captures.
    Logger::sharedInstance().resetForTesting();
    // Sends log output to the console so consoleOf can capture it.
    QVLog::configOutput(Logger::kOutputConsole, 0);
    const auto& s = service_;
    const auto& r = result_;
    // Each case pairs a reply with text the captured output must contain. Most lines read "<name>
    // result: -5-m" from result_'s code and message; the verify-code line shows the aim 2 instead,
    // the first three log at [D] and the rest at [E], and later replies log a fixed "error during"
    // text that names the missing model.
    const struct {
        std::function<void()> reply;
        std::string line;
    } cases[] = {
        {[&] { s->onGetVerifyCodeResult(r, 2, std::nullopt); }, "[D] Get verify code result: -5, aim: 2"},
        {[&] { s->onRegisterResult(r); }, "[D] Register result: -5-m"},
        {[&] { s->onResetPasswordResult(r); }, "[D] Reset password result: -5-m"},
        {[&] { s->onChangePasswordResult(r); }, "[E] Change password result: -5-m"},
        {[&] { s->onLoginResult(r, LoginAnswer{}); }, "[E] Login result: -5-m"},
        {[&] { s->onQueryBannerListResult(r, {}); }, "[E] Query banner list result: -5-m"},
        {[&] { s->onQueryRecommendedListResult(r, {}); }, "[E] Query recommended list result: -5-m"},
        {[&] { s->onQueryInvestListResult(r, 0, {}, 0); }, "[E] Query invest list result: -5-m"},
        {[&] { s->onQueryLoanDetailResult(r, nullptr); }, "[E] Query loan detail result: -5-m"},
        {[&] { s->onQueryDebtListResult(r, 0, {}, 0); }, "[E] Query Debt List result: -5-m"},
        {[&] { s->onQueryProjectInstructionResult(r, 1, std::nullopt, {}, 1); },
         "[E] Query ProjectInstruction result: -5-m"},
        {[&] { s->onQueryContractTemplateResult(r, 1, ""); }, "[E] Query ContractTemplate result: -5-m"},
        {[&] { s->onQueryProjectInfoResult(r, 1, nullptr); }, "[E] Query project info result: -5-m"},
        {[&] { s->onQueryInvestRecordListResult(r, 1, {}); }, "[E] Query Invest Record List result: -5-m"},
        {[&] { s->onQueryAvailableRedEnvelopeListResult(r, 1, 0, {}); },
         "[E] Query Available RedEnvelope result: -5-m"},
        {[&] { s->onQueryDebtDetailResult(r, nullptr); }, "[E] Query Debt Detail result: -5-m"},
        {[&] { s->onQueryMyAccountInfoResult(r, nullptr); }, "[E] Query MyAccountInfo result: -5-m"},
        {[&] { s->onQueryMyAccountBalanceResult(r, nullptr); }, "[E] Query MyAccountBalance result: -5-m"},
        {[&] { s->onQueryMyInvestListResult(r, 0, 0, {}, 0); }, "[E] Query MyInvestList result: -5-m"},
        {[&] { s->onQueryMyDebtResult(r, 0, 0, {}, 0); }, "[E] Query MyDebt result: -5-m"},
        {[&] { s->onQueryMyFundsFlowResult(r, 0, {}, 0); }, "[E] usermodel error during query my fundsflow!"},
        {[&] { s->onQueryMyRedEnvelopeListResult(r, 0, {}, 0); },
         "[E] usermodel error during query my red envelope!"},
        {[&] { s->onQueryMessageCountResult(r, 0, {}, 0); }, "[E] usermodel error during query message list!"},
        {[&] { s->onQueryUnReadMessageCount(r, 0); }, "[E] usermodel error during query unread message count!"},
        {[&] { s->onQueryMyPointsResult(r, nullptr); }, "[E] usermodel error during query my points!"},
        {[&] { s->onQueryMyPointListResult(r, 0, {}, 0); }, "[E] usermodel error during query my point list!"},
        {[&] { s->onQueryDebtAgreementResult(r, nullptr); }, "[E] usermodel error during QueryDebtAgreement!"},
        {[&] { s->onQueryProductListResult(r, 0, {}, 0); }, "[E] usermodel error during query product list!"},
        {[&] { s->onQuerySystemConfigResult(r, nullptr); }, "[E] usermodel error during query SystemConfig!"},
        {[&] { s->onExchangeResult(r); }, "[E] usermodel error during exchange product!"},
        {[&] { s->onQueryNoticeList(r, 0, {}, 0, 0); }, "[E] configmodel error during notice list!"},
        {[&] { s->onQueryNewNoticeListResult(r, 0); }, "[E] configmodel error during new notice id! [BRQService.cpp:"},
        {[&] { s->onQueryInviteCode(r, nullptr); }, "[E] usermodel error during query invite code!"},
        {[&] { s->onSendReadMessage(r); }, "[E] usermodel error during query ReadMessage!"},
        {[&] { s->onDeleteMessage(r); }, "[E] usermodel error during query DeleteMessage!"},
        {[&] { s->onCheckVersion(r, nullptr); }, "[E] configmodel error during query CheckVersion!"},
        {[&] { s->onQueryInviteFriendListResult(r, nullptr); }, "[E] usermodel error during query InviteFriendList!"},
        {[&] { s->sellDebtResult(r, 1); }, "[E] usermodel error during query Debt!"},
        {[&] { s->unSellDebtResult(r, 1); }, "[E] usermodel error during query unSellDebt!"},
        {[&] { s->onRequestUrlUpdateResult(r, "old", std::nullopt); }, "[E] usermodel error during query UrlUpdate!"},
    };
    // Searching for a substring lets a line carry more than the expected text; the new-notice case
    // also checks the start of the source-location tag.
    for (const auto& c : cases) EXPECT_NE(consoleOf(c.reply).find(c.line), std::string::npos) << c.line;
    // Resets again so the console output set up here does not carry into later tests.
    Logger::sharedInstance().resetForTesting();
}

// The service does not keep a model alive: once the test drops its shared_ptr, userModel() returns
// null and replies are treated as for a missing model.
TEST_F(BRQServiceRoutingTest, AModelThatIsGoneCountsAsMissing) {
    auto user = std::make_shared<StrictMock<MockUserModel>>();
    service_->setUserModel(user);
    // The test held the only owner outside the service, so this destroys the mock.
    user.reset();
    EXPECT_EQ(service_->userModel(), nullptr);
    service_->onLoginResult(result_, LoginAnswer{}); // logged, not delivered
}

// Every request is forwarded to the protocol with its arguments as given, and each call that
// returns a web address passes back the protocol's answer unchanged, including an empty optional.
TEST_F(BRQServiceRoutingTest, RequestsAndPageQueriesGoToTheProtocolUnchanged) {
    // protocol_ is strict and each expectation below allows one call, so a request that is
    // dropped, repeated or sent to another protocol method fails the test.
    auto& p = *protocol_;
    EXPECT_CALL(p, getVerifyCode("13800000000", 2));
    EXPECT_CALL(p, registerUser("13800000000", "c1", "123456"));
    EXPECT_CALL(p, resetPassword("13800000001", "c2", "654321"));
    EXPECT_CALL(p, changePassword("name", "old", "new"));
    // The token, given as a plain std::string, arrives as an optional holding "token".
    EXPECT_CALL(p, login("name", "c3", Optional(std::string("token"))));
    EXPECT_CALL(p, reloginForRequest("https://page"));
    EXPECT_CALL(p, queryBannerList());
    EXPECT_CALL(p, queryRecommendedList());
    EXPECT_CALL(p, queryInvestList(2, 10, 1));
    EXPECT_CALL(p, queryInvestRecordList(3, 10, 12));
    EXPECT_CALL(p, queryLoanDetail(12));
    EXPECT_CALL(p, queryDebtList(4, 10, 1));
    EXPECT_CALL(p, queryMyDebt(5, 12, 6u, 1));
    EXPECT_CALL(p, queryDebtDetail(34));
    EXPECT_CALL(p, queryProjectInstruction(12, 3));
    EXPECT_CALL(p, queryContractTemplate(13));
    EXPECT_CALL(p, queryAvailableRedEnvelopeList(12, 1999.99, 5));
    EXPECT_CALL(p, queryMyAccountInfo());
    EXPECT_CALL(p, queryMyInvestList(6, 12, 2, 0));
    EXPECT_CALL(p, queryMyFundsFlow(7, 12, 8, 9, 1));
    EXPECT_CALL(p, queryMyRedEnvelopeList(8, 12, 20, 0));
    EXPECT_CALL(p, queryMyPoints());
    EXPECT_CALL(p, queryMyPointList(9, 12, 1));
    EXPECT_CALL(p, queryInvitedFriendList());
    EXPECT_CALL(p, queryInviteCode(2));
    EXPECT_CALL(p, queryProductList(10, 12, 0));
    EXPECT_CALL(p, exchange(55));
    EXPECT_CALL(p, queryMyAccountBalance());
    EXPECT_CALL(p, queryCompanyNotice(11, 12, 1, 1));
    EXPECT_CALL(p, queryNewNoticeList());
    EXPECT_CALL(p, queryUnreadMessageCount());
    EXPECT_CALL(p, queryMessageList(12, 12, 0));
    EXPECT_CALL(p, sendReadMessageId(66));
    EXPECT_CALL(p, sendDeleteMessage(67));
    EXPECT_CALL(p, checkVersion());
    EXPECT_CALL(p, querySystemConfig());
    // The debt id given as the string "34" must reach the protocol as a JSON string value, not as
    // a number.
    EXPECT_CALL(p, queryDebtAgreementInfo(nlohmann::json("34")));
    EXPECT_CALL(p, sellDebt(34, 980.5));
    EXPECT_CALL(p, undoDebtSell(35));
    // The returned strings are arbitrary markers, checked further down to come back unchanged.
    EXPECT_CALL(p, quaryInvestProtocolWithLoanInvestorId("901")).WillOnce(Return("a"));
    EXPECT_CALL(p, queryIdentityRecognizeWebSite("name", "id")).WillOnce(Return("b"));
    // An empty optional from the protocol must come back empty, not as a string.
    EXPECT_CALL(p, queryBindCardWebSite()).WillOnce(Return(std::nullopt));
    // The id list "1,2" arrives as an optional string next to the loan id 12 and the amount 5000.
    EXPECT_CALL(p, queryInvestmentUrl(12, Optional(std::string("1,2")), 5000)).WillOnce(Return("c"));
    EXPECT_CALL(p, queryDebtWebSite(902)).WillOnce(Return("d"));
    EXPECT_CALL(p, resetPayPassword()).WillOnce(Return("e"));
    EXPECT_CALL(p, queryRechargeWebSite(100.5)).WillOnce(Return("f"));
    EXPECT_CALL(p, queryCashWebSite(200.25)).WillOnce(Return("g"));

    auto& s = *service_;
    s.getVerifyCode("13800000000", 2);
    s.registerUser("13800000000", "c1", "123456");
    s.resetPassword("13800000001", "c2", "654321");
    s.changePassword("name", "old", "new");
    s.login("name", "c3", std::string("token"));
    s.reloginForRequest("https://page");
    s.queryBannerList();
    s.queryRecommendedList();
    s.queryInvestList(2, 10, 1);
    s.queryInvestRecordList(3, 10, 12);
    s.queryLoanDetail(12);
    s.queryDebtList(4, 10, 1);
    s.queryMyDebt(5, 12, 6u, 1);
    s.queryDebtDetail(34);
    s.queryProjectInstruction(12, 3);
    s.queryContractTemplate(13);
    s.queryAvailableRedEnvelopeList(12, 1999.99, 5);
    s.queryMyAccountInfo();
    s.queryMyInvestList(6, 12, 2, 0);
    s.queryMyFundsFlow(7, 12, 8, 9, 1);
    s.queryMyRedEnvelopeList(8, 12, 20, 0);
    s.queryMyPoints();
    s.queryMyPointList(9, 12, 1);
    s.queryInvitedFriendList();
    s.queryInviteCode(2);
    s.queryProductList(10, 12, 0);
    s.exchange(55);
    s.queryMyAccountBalance();
    s.queryCompanyNotice(11, 12, 1, 1);
    s.queryNewNoticeList();
    s.queryUnreadMessageCount();
    s.queryMessageList(12, 12, 0);
    s.sendReadMessageId(66);
    s.sendDeleteMessage(67);
    s.checkVersion();
    s.querySystemConfig();
    s.queryDebtAgreementInfo("34");
    s.sellDebt(34, 980.5);
    s.undoDebtSell(35);
    // Each call that returns an address is compared with the marker its protocol expectation
    // returned.
    EXPECT_EQ(s.quaryInvestProtocolWithLoanInvestorId("901"), "a");
    EXPECT_EQ(s.queryIdentityRecognizeWebSite("name", "id"), "b");
    EXPECT_EQ(s.queryBindCardWebSite(), std::nullopt);
    EXPECT_EQ(s.queryInvestmentUrl(12, std::string("1,2"), 5000), "c");
    EXPECT_EQ(s.queryDebtWebSite(902), "d");
    EXPECT_EQ(s.resetPayPassword(), "e");
    EXPECT_EQ(s.queryRechargeWebSite(100.5), "f");
    EXPECT_EQ(s.queryCashWebSite(200.25), "g");
}

} // namespace
