#pragma once

#include "core/protocol/LoginAnswer.h"

#include "core/protocol/ProtocolRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The replies of the server protocol. Every callback comes on the main queue,
// on a later turn than the session layer's handling of the same reply, and
// also on failure: a failed list then carries an empty list and a total of
// 0, a failed single-record reply a null record, a counter 0. The caller's
// own arguments (loan id, debt id, type, request type, status, amount) come
// back unchanged.
class IBRQProtocolDelegate {
public:
    using Result = std::shared_ptr<RequestResult>;
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    virtual ~IBRQProtocolDelegate() = default;

    // Access
    virtual void onGetVerifyCodeResult(const Result& result, std::int64_t aim,
                                       const std::optional<std::string>& verifyCode) = 0;
    virtual void onRegisterResult(const Result& result) = 0;
    virtual void onResetPasswordResult(const Result& result) = 0;
    virtual void onChangePasswordResult(const Result& result) = 0;
    virtual void onLoginResult(const Result& result, const LoginAnswer& answer) = 0;
    virtual void onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                          const std::optional<std::string>& updatedUrl) = 0;

    // Loans and investments
    virtual void onQueryBannerListResult(const Result& result, const List<BannerInfo>& bannerList) = 0;
    virtual void onQueryRecommendedListResult(const Result& result, const List<LoanInfo>& list) = 0;
    virtual void onQueryInvestListResult(const Result& result, std::int32_t totalCount,
                                         const List<LoanInfo>& list, std::int64_t type) = 0;
    virtual void onQueryLoanDetailResult(const Result& result, const std::shared_ptr<LoanDetail>& info) = 0;
    // `instruction` is none on failure; `dataArr` is empty when the reply
    // holds no document.
    virtual void onQueryProjectInstructionResult(const Result& result, std::int32_t loanId,
                                                 const std::optional<std::string>& instruction,
                                                 const List<ProductFileInfo>& dataArr, std::int32_t type) = 0;
    // `contract` is none when the reply holds no text, and the empty text on
    // failure.
    virtual void onQueryContractTemplateResult(const Result& result, std::int32_t loanId,
                                               const std::optional<std::string>& contract) = 0;
    virtual void onQueryProjectInfoResult(const Result& result, std::int32_t loanId,
                                          const std::shared_ptr<ProjectInfo>& projectInfo) = 0;
    virtual void onQueryInvestRecordListResult(const Result& result, std::int32_t loanId,
                                               const List<InvestRecord>& list) = 0;
    virtual void onQueryAvailableRedEnvelopeListResult(const Result& result, std::int32_t loanId, double amount,
                                                       const List<RedEnvelope>& list) = 0;
    virtual void onQueryMyInvestListResult(const Result& result, std::int64_t status, std::int32_t totalCount,
                                           const List<InvestInfo>& list, std::int64_t type) = 0;

    // Debt transfer
    virtual void onQueryDebtListResult(const Result& result, std::int32_t totalCount, const List<DebtInfo>& list,
                                       std::int64_t type) = 0;
    virtual void onQueryDebtDetailResult(const Result& result, const std::shared_ptr<DebtDetail>& info) = 0;
    virtual void onQueryMyDebtResult(const Result& result, std::uint64_t statuses, std::int32_t totalCount,
                                     const List<DebtTradeInfo>& list, std::int64_t type) = 0;
    virtual void sellDebtResult(const Result& result, std::int32_t debtId) = 0;
    virtual void unSellDebtResult(const Result& result, std::int32_t debtId) = 0;
    virtual void onQueryDebtAgreementResult(const Result& result,
                                            const std::shared_ptr<DebtAgreementInfo>& agreementInfo) = 0;
    virtual void onQuerySystemConfigResult(const Result& result, const std::shared_ptr<SystemConfigs>& config) = 0;

    // Account
    virtual void onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) = 0;
    virtual void onQueryMyAccountBalanceResult(const Result& result, const std::shared_ptr<BalanceInfo>& info) = 0;
    virtual void onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount, const List<FundsFlow>& list,
                                          std::int64_t requestType) = 0;
    virtual void onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                                const List<RedEnvelope>& list, std::int64_t requestType) = 0;
    virtual void onQueryMyInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) = 0;
    virtual void onQueryMyPointsResult(const Result& result, const std::shared_ptr<UserPoint>& info) = 0;
    virtual void onQueryMyPointListResult(const Result& result, std::int32_t totalCount,
                                          const List<PointRecord>& list, std::int64_t requestType) = 0;
    virtual void onQueryMyWithdrawStatusResult(const Result& result, std::int32_t daliyWithdrawTimes,
                                               std::int32_t withdrawedTimes) = 0;

    // Notices, messages, points shop, invitation, version
    // `type` is the kind of entries the query asked for (0 company notices,
    // 1 help centre, 2 the about text), echoed from the request.
    virtual void onQueryNoticeList(const Result& result, std::int32_t totalCount, const List<NoticeInfo>& list,
                                   std::int64_t requestType, std::int32_t type) = 0;
    virtual void onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) = 0;
    virtual void onRequestNewCompanyNotice(const Result& result, std::int32_t newId) = 0;
    virtual void onQueryUnReadMessageCount(const Result& result, std::int32_t count) = 0;
    virtual void onQueryMessageCountResult(const Result& result, std::int32_t totalCount,
                                           const List<MessageInfo>& list, std::int64_t requestType) = 0;
    virtual void onSendReadMessage(const Result& result) = 0;
    virtual void onDeleteMessage(const Result& result) = 0;
    virtual void onQueryProductListResult(const Result& result, std::int32_t totalCount, const List<GoodsInfo>& list,
                                          std::int64_t requestType) = 0;
    virtual void onExchangeResult(const Result& result) = 0;
    virtual void onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) = 0;
    virtual void onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) = 0;
    virtual void onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) = 0;
};
