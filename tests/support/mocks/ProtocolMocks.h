/*
 * Provides gmock doubles of the protocol, its delegate and the user, invest and config models. A
 * test passes a mock where the interface is expected and states with EXPECT_CALL which calls it
 * must get. The NiceMock form lets other calls pass silently, while the StrictMock form fails the
 * test on them. A method given no action returns a value-initialised result: 0, false, a null
 * pointer or nullopt. Every method is marked override, so a change to an interface's signature
 * stops these from compiling until the mock follows.
 */
#pragma once

#include "core/protocol/IBRQProtocol.h"
#include "core/protocol/IBRQProtocolDelegate.h"
#include "core/protocol/IQVConfigModel.h"
#include "core/protocol/IQVInvestModel.h"
#include "core/protocol/IQVUserModel.h"

#include <gmock/gmock.h>

// Test doubles of the protocol, its delegate and the three models.

class MockProtocol : public IBRQProtocol {
public:
    // Declared here and defaulted in ProtocolMocks.cpp, so the members gmock adds are not emitted
    // inline in every file that includes this header.
    MockProtocol();
    ~MockProtocol() override;
    // A test can capture this argument, for example with SaveArg, to reach the delegate the code
    // under test registers and then call its result methods by hand.
    MOCK_METHOD(void, setDelegate, (const std::shared_ptr<IBRQProtocolDelegate>&), (override));
    // Matchers are written per argument, e.g. `_` for any; the int64 needs an int64-compatible
    // value for an exact match.
    MOCK_METHOD(void, getVerifyCode, (const std::string&, std::int64_t), (override));
    MOCK_METHOD(void, registerUser, (const std::string&, const std::string&, const std::string&), (override));
    MOCK_METHOD(void, resetPassword, (const std::string&, const std::string&, const std::string&), (override));
    // The only request here that returns a number. With no action it returns 0, so a test that
    // needs a value must set one with Return.
    MOCK_METHOD(std::uint64_t, login, (const std::string&, const std::string&, const std::optional<std::string>&),
                (override));
    MOCK_METHOD(void, changePassword, (const std::string&, const std::string&, const std::string&), (override));
    // Takes one string and returns nothing, so the test can only check that it was called and with
    // what.
    MOCK_METHOD(void, reloginForRequest, (const std::string&), (override));
    // These take no arguments, so an expectation on them can only count calls.
    MOCK_METHOD(void, resetSession, (), (override));
    MOCK_METHOD(void, withdrawLogins, (), (override));
    MOCK_METHOD(void, queryBannerList, (), (override));
    MOCK_METHOD(void, queryRecommendedList, (), (override));
    // The three list queries with this shape take two int32 and one int64, in that order.
    MOCK_METHOD(void, queryInvestList, (std::int32_t, std::int32_t, std::int64_t), (override));
    MOCK_METHOD(void, queryLoanDetail, (std::int32_t), (override));
    MOCK_METHOD(void, queryProjectInstruction, (std::int32_t, std::int32_t), (override));
    MOCK_METHOD(void, queryContractTemplate, (std::int32_t), (override));
    MOCK_METHOD(void, queryInvestRecordList, (std::int32_t, std::int32_t, std::int32_t), (override));
    MOCK_METHOD(void, queryAvailableRedEnvelopeList, (std::int32_t, double, std::int64_t), (override));
    // The only one with two int64 after the two int32.
    MOCK_METHOD(void, queryMyInvestList, (std::int32_t, std::int32_t, std::int64_t, std::int64_t), (override));
    // Unlike its neighbours this takes an unsigned 64-bit third argument, so a matcher's literal
    // must convert to std::uint64_t.
    MOCK_METHOD(void, queryMyDebt, (std::int32_t, std::int32_t, std::uint64_t, std::int64_t), (override));
    MOCK_METHOD(void, queryDebtList, (std::int32_t, std::int32_t, std::int64_t), (override));
    MOCK_METHOD(void, queryDebtDetail, (std::int32_t), (override));
    // The second argument is a double, so an exact Eq on it compares floating-point values as
    // given; DoubleEq or DoubleNear compare within a tolerance.
    MOCK_METHOD(void, sellDebt, (std::int32_t, double), (override));
    MOCK_METHOD(void, undoDebtSell, (std::int32_t), (override));
    // The argument is a whole json value, and Eq compares it with json equality.
    MOCK_METHOD(void, queryDebtAgreementInfo, (const nlohmann::json&), (override));
    MOCK_METHOD(void, querySystemConfig, (), (override));
    MOCK_METHOD(void, queryMyAccountInfo, (), (override));
    // The widest query, with five arguments: four int32 then one int64.
    MOCK_METHOD(void, queryMyFundsFlow, (std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t),
                (override));
    MOCK_METHOD(void, queryMyRedEnvelopeList, (std::int32_t, std::int32_t, std::int64_t, std::int64_t),
                (override));
    MOCK_METHOD(void, queryMyPoints, (), (override));
    MOCK_METHOD(void, queryMyPointList, (std::int32_t, std::int32_t, std::int64_t), (override));
    MOCK_METHOD(void, queryMyWithdrawStatus, (), (override));
    MOCK_METHOD(void, queryMyAccountBalance, (), (override));
    MOCK_METHOD(void, queryNewNoticeList, (), (override));
    MOCK_METHOD(void, queryCompanyNotice, (std::int32_t, std::int32_t, std::int32_t, std::int64_t), (override));
    MOCK_METHOD(void, queryUnreadMessageCount, (), (override));
    MOCK_METHOD(void, queryMessageList, (std::int32_t, std::int32_t, std::int64_t), (override));
    MOCK_METHOD(void, queryProductList, (std::int32_t, std::int32_t, std::int64_t), (override));
    // Single-int32 actions; a test can check the id passed and nothing else.
    MOCK_METHOD(void, exchange, (std::int32_t), (override));
    MOCK_METHOD(void, queryInviteCode, (std::int64_t), (override));
    MOCK_METHOD(void, queryInvitedFriendList, (), (override));
    MOCK_METHOD(void, sendReadMessageId, (std::int32_t), (override));
    MOCK_METHOD(void, checkVersion, (), (override));
    MOCK_METHOD(void, sendDeleteMessage, (std::int32_t), (override));
    // The URL builders from here down return std::optional<std::string>. With no action they give
    // nullopt, so a screen that opens a page needs a Return with a string.
    MOCK_METHOD(std::optional<std::string>, quaryInvestProtocolWithLoanInvestorId, (const std::string&),
                (override));
    MOCK_METHOD(std::optional<std::string>, queryIdentityRecognizeWebSite, (const std::string&, const std::string&),
                (override));
    MOCK_METHOD(std::optional<std::string>, queryBindCardWebSite, (), (override));
    // The middle argument is itself optional, so a matcher can tell nullopt from a string.
    MOCK_METHOD(std::optional<std::string>, queryInvestmentUrl,
                (std::int32_t, const std::optional<std::string>&, std::int64_t), (override));
    MOCK_METHOD(std::optional<std::string>, queryDebtWebSite, (std::int64_t), (override));
    MOCK_METHOD(std::optional<std::string>, resetPayPassword, (), (override));
    // These two take an amount as a double.
    MOCK_METHOD(std::optional<std::string>, queryRechargeWebSite, (double), (override));
    MOCK_METHOD(std::optional<std::string>, queryCashWebSite, (double), (override));
};

// The user model's getters are const in the interface, so their specs say const too.
class MockUserModel : public IQVUserModel {
public:
    MockUserModel();
    ~MockUserModel() override;
    // With no action, `isLogin` and `isAuthenticated` return false and `getAccountInfo` a null
    // pointer, so a NiceMock by default acts as a logged-out user.
    MOCK_METHOD(bool, isLogin, (), (const, override));
    MOCK_METHOD(bool, isAuthenticated, (), (const, override));
    MOCK_METHOD(std::shared_ptr<AccountInfo>, getAccountInfo, (), (const, override));
    MOCK_METHOD(void, onGetVerifyCodeResult, (const Result&), (override));
    MOCK_METHOD(void, onUserRegistResult, (const Result&), (override));
    MOCK_METHOD(void, onUserResetResult, (const Result&), (override));
    MOCK_METHOD(void, onModifyPasswordResult, (const Result&), (override));
    // The login callback gets the Result and a LoginAnswer, both by const reference, so a test
    // matcher sees the caller's objects.
    MOCK_METHOD(void, onLoginResult, (const Result&, const LoginAnswer&), (override));
    MOCK_METHOD(void, onRequestUrlUpdateResult,
                (const Result&, const std::string&, const std::optional<std::string>&), (override));
    MOCK_METHOD(void, onQueryMyAccountInfoResult, (const Result&, const std::shared_ptr<AccountInfo>&), (override));
    MOCK_METHOD(void, onQueryResultAccountBalance, (const Result&, const std::shared_ptr<BalanceInfo>&), (override));
    // Paired with queryMyInvestList: an int64, an int32, the list and an int64. Its name also
    // appears on MockInvestModel with other parameters; the two are separate classes, so they do
    // not clash.
    MOCK_METHOD(void, onQueryResultInvestList,
                (const Result&, std::int64_t, std::int32_t, const List<InvestInfo>&, std::int64_t), (override));
    // Takes an unsigned 64-bit value first, the same shape as onQueryMyDebtResult on the delegate.
    MOCK_METHOD(void, onQueryResultAttronList,
                (const Result&, std::uint64_t, std::int32_t, const List<DebtTradeInfo>&, std::int64_t), (override));
    MOCK_METHOD(void, onQueryMyFundsFlowResult, (const Result&, std::int32_t, const List<FundsFlow>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryMyRedEnvelopeListResult,
                (const Result&, std::int32_t, const List<RedEnvelope>&, std::int64_t), (override));
    MOCK_METHOD(void, onQueryMyPointListResult, (const Result&, std::int32_t, const List<PointRecord>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryProductListResult, (const Result&, std::int32_t, const List<GoodsInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryMessageCountResult,
                (const Result&, std::int32_t, const List<MessageInfo>&, std::int64_t), (override));
    MOCK_METHOD(void, onQueryMyPointResult, (const Result&, const std::shared_ptr<UserPoint>&), (override));
    MOCK_METHOD(void, onQueryResultSysConfigs, (const Result&, const std::shared_ptr<SystemConfigs>&), (override));
    // A count result carries the Result and a single int32.
    MOCK_METHOD(void, onQueryUnReadMessageCount, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, onQueryInviteCode, (const Result&, const std::shared_ptr<InviteCode>&), (override));
    MOCK_METHOD(void, onQueryInviteFriendListResult, (const Result&, const std::shared_ptr<InviteInfo>&), (override));
    MOCK_METHOD(void, onExchangeResult, (const Result&), (override));
    MOCK_METHOD(void, onSendReadMessageId, (const Result&), (override));
    MOCK_METHOD(void, onDeleteMessage, (const Result&), (override));
    MOCK_METHOD(void, onTransferResult, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, onTransferUndoResult, (const Result&, std::int32_t), (override));
};

// Only the StrictMock form of this model is declared extern below, so any call a test does not
// expect fails it.
class MockInvestModel : public IQVInvestModel {
public:
    MockInvestModel();
    ~MockInvestModel() override;
    // Lookups by id; with no action they return a null pointer.
    MOCK_METHOD(std::shared_ptr<LoanDetail>, getLoanInfo, (std::int32_t), (const, override));
    MOCK_METHOD(std::shared_ptr<DebtDetail>, getDebtInfo, (std::int32_t), (const, override));
    MOCK_METHOD(void, onQueryResultBannerList, (const Result&, const List<BannerInfo>&), (override));
    MOCK_METHOD(void, onQueryResultRecommendedList, (const Result&, const List<LoanInfo>&), (override));
    // Loan lists arrive with an int32, the list and an int64.
    MOCK_METHOD(void, onQueryResultInvestList, (const Result&, std::int32_t, const List<LoanInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryResultAttornList, (const Result&, std::int32_t, const List<DebtInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryResultLoanDetail, (const Result&, const std::shared_ptr<LoanDetail>&), (override));
    MOCK_METHOD(void, onQueryResultDebtDetail, (const Result&, const std::shared_ptr<DebtDetail>&), (override));
    // The longest callback here, with five parameters, one of them an optional string.
    MOCK_METHOD(void, onQueryResultInstruction,
                (const Result&, std::int32_t, const std::optional<std::string>&, const List<ProductFileInfo>&,
                 std::int32_t),
                (override));
    MOCK_METHOD(void, onQueryResultProjectInfo, (const Result&, std::int32_t, const std::shared_ptr<ProjectInfo>&),
                (override));
    MOCK_METHOD(void, onQueryResultRecordList, (const Result&, std::int32_t, const List<InvestRecord>&), (override));
    // Carries an amount as a double between the int32 and the list.
    MOCK_METHOD(void, onQueryResultRedEnvelopeList, (const Result&, std::int32_t, double, const List<RedEnvelope>&),
                (override));
    MOCK_METHOD(void, onQueryDebtAgreementResult, (const Result&, const std::shared_ptr<DebtAgreementInfo>&),
                (override));
};

// Like the invest model, only its StrictMock form is declared extern.
class MockConfigModel : public IQVConfigModel {
public:
    MockConfigModel();
    ~MockConfigModel() override;
    // The notice list arrives here as a std::vector of shared pointers, while the delegate's
    // onQueryNoticeList is written with List<NoticeInfo>.
    MOCK_METHOD(void, onQueryNoticeList,
                (const Result&, std::int32_t, const std::vector<std::shared_ptr<NoticeInfo>>&, std::int64_t,
                 std::int32_t),
                (override));
    MOCK_METHOD(void, onQueryNewNoticeListResult, (const Result&, std::int32_t), (override));
    // The version result carries a shared pointer, which may be null.
    MOCK_METHOD(void, onCheckVersion, (const Result&, const std::shared_ptr<UpdateInfo>&), (override));
};

// Only the NiceMock form is declared extern, so any callback a test leaves unexpected passes
// silently.
class MockProtocolDelegate : public IBRQProtocolDelegate {
public:
    MockProtocolDelegate();
    ~MockProtocolDelegate() override;
    // Adds an int64 and an optional string after the Result, where the user model's callback of
    // the same name takes the Result alone.
    MOCK_METHOD(void, onGetVerifyCodeResult, (const Result&, std::int64_t, const std::optional<std::string>&),
                (override));
    MOCK_METHOD(void, onRegisterResult, (const Result&), (override));
    MOCK_METHOD(void, onResetPasswordResult, (const Result&), (override));
    MOCK_METHOD(void, onChangePasswordResult, (const Result&), (override));
    // The same signature as the user model's onLoginResult, so one matcher can serve both mocks.
    MOCK_METHOD(void, onLoginResult, (const Result&, const LoginAnswer&), (override));
    MOCK_METHOD(void, onRequestUrlUpdateResult, (const Result&, const std::string&, const std::optional<std::string>&),
                (override));
    MOCK_METHOD(void, onQueryBannerListResult, (const Result&, const List<BannerInfo>&), (override));
    MOCK_METHOD(void, onQueryRecommendedListResult, (const Result&, const List<LoanInfo>&), (override));
    MOCK_METHOD(void, onQueryInvestListResult, (const Result&, std::int32_t, const List<LoanInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryLoanDetailResult, (const Result&, const std::shared_ptr<LoanDetail>&), (override));
    MOCK_METHOD(void, onQueryProjectInstructionResult,
                (const Result&, std::int32_t, const std::optional<std::string>&, const List<ProductFileInfo>&,
                 std::int32_t),
                (override));
    // The contract template arrives as an optional string with its int32 id.
    MOCK_METHOD(void, onQueryContractTemplateResult, (const Result&, std::int32_t, const std::optional<std::string>&),
                (override));
    MOCK_METHOD(void, onQueryProjectInfoResult, (const Result&, std::int32_t, const std::shared_ptr<ProjectInfo>&),
                (override));
    MOCK_METHOD(void, onQueryInvestRecordListResult, (const Result&, std::int32_t, const List<InvestRecord>&),
                (override));
    MOCK_METHOD(void, onQueryAvailableRedEnvelopeListResult,
                (const Result&, std::int32_t, double, const List<RedEnvelope>&), (override));
    // Mirrors the user model's onQueryResultInvestList argument for argument.
    MOCK_METHOD(void, onQueryMyInvestListResult,
                (const Result&, std::int64_t, std::int32_t, const List<InvestInfo>&, std::int64_t), (override));
    MOCK_METHOD(void, onQueryDebtListResult, (const Result&, std::int32_t, const List<DebtInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryDebtDetailResult, (const Result&, const std::shared_ptr<DebtDetail>&), (override));
    // Its first argument is unsigned 64-bit, matching queryMyDebt's third.
    MOCK_METHOD(void, onQueryMyDebtResult,
                (const Result&, std::uint64_t, std::int32_t, const List<DebtTradeInfo>&, std::int64_t), (override));
    // The debt sell and undo results carry the Result and an int32.
    MOCK_METHOD(void, sellDebtResult, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, unSellDebtResult, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, onQueryDebtAgreementResult, (const Result&, const std::shared_ptr<DebtAgreementInfo>&),
                (override));
    MOCK_METHOD(void, onQuerySystemConfigResult, (const Result&, const std::shared_ptr<SystemConfigs>&), (override));
    MOCK_METHOD(void, onQueryMyAccountInfoResult, (const Result&, const std::shared_ptr<AccountInfo>&), (override));
    MOCK_METHOD(void, onQueryMyAccountBalanceResult, (const Result&, const std::shared_ptr<BalanceInfo>&),
                (override));
    MOCK_METHOD(void, onQueryMyFundsFlowResult, (const Result&, std::int32_t, const List<FundsFlow>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onQueryMyRedEnvelopeListResult,
                (const Result&, std::int32_t, const List<RedEnvelope>&, std::int64_t), (override));
    MOCK_METHOD(void, onQueryMyInfoResult, (const Result&, const std::shared_ptr<AccountInfo>&), (override));
    MOCK_METHOD(void, onQueryMyPointsResult, (const Result&, const std::shared_ptr<UserPoint>&), (override));
    MOCK_METHOD(void, onQueryMyPointListResult, (const Result&, std::int32_t, const List<PointRecord>&, std::int64_t),
                (override));
    // Two int32 values follow the Result.
    MOCK_METHOD(void, onQueryMyWithdrawStatusResult, (const Result&, std::int32_t, std::int32_t), (override));
    MOCK_METHOD(void, onQueryNoticeList,
                (const Result&, std::int32_t, const List<NoticeInfo>&, std::int64_t, std::int32_t), (override));
    MOCK_METHOD(void, onQueryNewNoticeListResult, (const Result&, std::int32_t), (override));
    // One of several callbacks with the shape (Result, int32).
    MOCK_METHOD(void, onRequestNewCompanyNotice, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, onQueryUnReadMessageCount, (const Result&, std::int32_t), (override));
    MOCK_METHOD(void, onQueryMessageCountResult,
                (const Result&, std::int32_t, const List<MessageInfo>&, std::int64_t), (override));
    // Bare Result callbacks; a test can only match on the Result.
    MOCK_METHOD(void, onSendReadMessage, (const Result&), (override));
    MOCK_METHOD(void, onDeleteMessage, (const Result&), (override));
    MOCK_METHOD(void, onQueryProductListResult, (const Result&, std::int32_t, const List<GoodsInfo>&, std::int64_t),
                (override));
    MOCK_METHOD(void, onExchangeResult, (const Result&), (override));
    MOCK_METHOD(void, onQueryInviteCode, (const Result&, const std::shared_ptr<InviteCode>&), (override));
    MOCK_METHOD(void, onQueryInviteFriendListResult, (const Result&, const std::shared_ptr<InviteInfo>&),
                (override));
    // The last callback; with no action these void methods simply return.
    MOCK_METHOD(void, onCheckVersion, (const Result&, const std::shared_ptr<UpdateInfo>&), (override));
};

// The mocks' code is compiled once, in ProtocolMocks.cpp, rather than in every
// test file that makes one: their constructors and destructors are there, and
// so are the nice and strict forms the tests use.
extern template class ::testing::NiceMock<MockProtocol>;
// With these declared extern, files that include the header do not instantiate these forms. A test
// using one must link ProtocolMocks.cpp or it fails at link time.
extern template class ::testing::StrictMock<MockProtocol>;
extern template class ::testing::NiceMock<MockUserModel>;
extern template class ::testing::StrictMock<MockUserModel>;
// No NiceMock form of the invest or config model is declared extern, so a test that uses one
// compiles it itself.
extern template class ::testing::StrictMock<MockInvestModel>;
extern template class ::testing::StrictMock<MockConfigModel>;
// The delegate's StrictMock form is likewise not declared extern here.
extern template class ::testing::NiceMock<MockProtocolDelegate>;
