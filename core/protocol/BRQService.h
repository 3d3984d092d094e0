#pragma once

#include "core/protocol/IBRQProtocolDelegate.h"

#include "platform/base/NotificationCenter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class IBRQProtocol;
class IQVConfigModel;
class IQVInvestModel;
class IQVUserModel;

// The one door of the models to the server: forwards every request to the
// protocol unchanged, answers the page addresses at once, runs the local
// investment and debt-purchase checks, and - as the protocol's delegate -
// routes every reply to the model that owns its data. A reply whose model is
// not registered is logged and dropped.
//
// Main queue only. The models are held weakly (each model holds the facade).
class BRQService final : public IBRQProtocolDelegate, public std::enable_shared_from_this<BRQService> {
public:
    // Keeps the protocol (never null) and becomes its delegate.
    static std::shared_ptr<BRQService> create(std::shared_ptr<IBRQProtocol> protocol);

    BRQService(const BRQService&) = delete;
    BRQService& operator=(const BRQService&) = delete;

    const std::shared_ptr<IBRQProtocol>& protocol() const { return protocol_; }
    // The protocol's numbers: of the last request sent, and of the request
    // whose answer is being routed (0 when none is known).
    std::uint64_t lastRequest() const;
    std::uint64_t answeringRequest() const;
    // Posts a notice in answer to the request being routed: it names that
    // request (`key_request`), so that a screen takes only the answers to its
    // own requests. Who owns which answer: docs/answers.md.
    void announce(std::string_view name, base::ObjectPtr object, base::Dictionary userInfo = {}) const;
    // A request that failed before it could be sent: it is numbered as a
    // sent one, and its failure `code` is announced under that number on a
    // later turn of the main queue, as a reply would be. Answers the number.
    std::uint64_t failUnsent(std::string_view name, std::int32_t code);

    void setUserModel(const std::shared_ptr<IQVUserModel>& userModel) { userModel_ = userModel; }
    void setInvestModel(const std::shared_ptr<IQVInvestModel>& investModel) { investModel_ = investModel; }
    void setConfigModel(const std::shared_ptr<IQVConfigModel>& configModel) { configModel_ = configModel; }
    std::shared_ptr<IQVUserModel> userModel() const { return userModel_.lock(); }
    std::shared_ptr<IQVInvestModel> investModel() const { return investModel_.lock(); }
    std::shared_ptr<IQVConfigModel> configModel() const { return configModel_.lock(); }

    // The local checks before an investment or a debt purchase is confirmed:
    // 0 or the RequestResultCode of the first rule that fails. They send and
    // change nothing; a missing loan, debt or account reads as zero values.
    std::int64_t investCheck(const std::shared_ptr<LoanDetail>& loan, std::int64_t amount) const;
    std::int64_t attornCheck(const std::shared_ptr<DebtDetail>& debt) const;

    // Requests, forwarded unchanged.
    void getVerifyCode(const std::string& phoneNumber, std::int64_t aim);
    void registerUser(const std::string& phoneNumber, const std::string& password, const std::string& verifyCode);
    void resetPassword(const std::string& phoneNumber, const std::string& password, const std::string& verifyCode);
    void changePassword(const std::string& loginName, const std::string& origPassword,
                        const std::string& newPassword);
    std::uint64_t login(const std::string& loginName, const std::string& password,
                        const std::optional<std::string>& geTuiToken);
    void reloginForRequest(const std::string& url);
    void resetSession();
    void withdrawLogins();
    void queryBannerList();
    void queryRecommendedList();
    void queryInvestList(std::int32_t page, std::int32_t size, std::int64_t type);
    void queryInvestRecordList(std::int32_t page, std::int32_t size, std::int32_t loanId);
    void queryLoanDetail(std::int32_t loanId);
    void queryDebtList(std::int32_t page, std::int32_t size, std::int64_t type);
    void queryMyDebt(std::int32_t page, std::int32_t size, std::uint64_t statuses, std::int64_t type);
    void queryDebtDetail(std::int32_t debtId);
    void queryProjectInstruction(std::int32_t loanId, std::int32_t type);
    void queryContractTemplate(std::int32_t loanId);
    void queryAvailableRedEnvelopeList(std::int32_t loanId, double amount, std::int64_t flag);
    void queryMyAccountInfo();
    void queryMyInvestList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t type);
    void queryMyFundsFlow(std::int32_t page, std::int32_t size, std::int32_t recordType, std::int32_t timeType,
                          std::int64_t requestType);
    void queryMyRedEnvelopeList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t requestType);
    void queryMyPoints();
    void queryMyPointList(std::int32_t page, std::int32_t size, std::int64_t requestType);
    void queryInvitedFriendList();
    void queryInviteCode(std::int64_t type);
    void queryProductList(std::int32_t page, std::int32_t size, std::int64_t requestType);
    void exchange(std::int32_t goodsId);
    void queryMyAccountBalance();
    void queryCompanyNotice(std::int32_t page, std::int32_t size, std::int32_t type, std::int64_t requestType);
    void queryNewNoticeList();
    void queryUnreadMessageCount();
    void queryMessageList(std::int32_t page, std::int32_t size, std::int64_t requestType);
    void sendReadMessageId(std::int32_t messageId);
    void sendDeleteMessage(std::int32_t messageId);
    void checkVersion();
    void querySystemConfig();
    void queryDebtAgreementInfo(const nlohmann::json& debtId);
    void sellDebt(std::int32_t debtId, double discount);
    void undoDebtSell(std::int32_t debtId);

    // Page addresses: the protocol's answer, none without a session.
    std::optional<std::string> quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId);
    std::optional<std::string> queryIdentityRecognizeWebSite(const std::string& realName, const std::string& idCard);
    std::optional<std::string> queryBindCardWebSite();
    std::optional<std::string> queryInvestmentUrl(std::int32_t loanId, const std::optional<std::string>& couponsId,
                                                  std::int64_t amount);
    std::optional<std::string> queryDebtWebSite(std::int64_t loanInvestorId);
    std::optional<std::string> resetPayPassword();
    std::optional<std::string> queryRechargeWebSite(double amount);
    std::optional<std::string> queryCashWebSite(double amount);

    // IBRQProtocolDelegate: each reply goes on to its model at once.
    void onGetVerifyCodeResult(const Result& result, std::int64_t aim,
                               const std::optional<std::string>& verifyCode) override;
    void onRegisterResult(const Result& result) override;
    void onResetPasswordResult(const Result& result) override;
    void onChangePasswordResult(const Result& result) override;
    void onLoginResult(const Result& result, const LoginAnswer& answer) override;
    void onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                  const std::optional<std::string>& updatedUrl) override;
    void onQueryBannerListResult(const Result& result, const List<BannerInfo>& bannerList) override;
    void onQueryRecommendedListResult(const Result& result, const List<LoanInfo>& list) override;
    void onQueryInvestListResult(const Result& result, std::int32_t totalCount, const List<LoanInfo>& list,
                                 std::int64_t type) override;
    void onQueryLoanDetailResult(const Result& result, const std::shared_ptr<LoanDetail>& info) override;
    void onQueryProjectInstructionResult(const Result& result, std::int32_t loanId,
                                         const std::optional<std::string>& instruction,
                                         const List<ProductFileInfo>& dataArr, std::int32_t type) override;
    void onQueryContractTemplateResult(const Result& result, std::int32_t loanId,
                                       const std::optional<std::string>& contract) override;
    void onQueryProjectInfoResult(const Result& result, std::int32_t loanId,
                                  const std::shared_ptr<ProjectInfo>& projectInfo) override;
    void onQueryInvestRecordListResult(const Result& result, std::int32_t loanId,
                                       const List<InvestRecord>& list) override;
    void onQueryAvailableRedEnvelopeListResult(const Result& result, std::int32_t loanId, double amount,
                                               const List<RedEnvelope>& list) override;
    void onQueryMyInvestListResult(const Result& result, std::int64_t status, std::int32_t totalCount,
                                   const List<InvestInfo>& list, std::int64_t type) override;
    void onQueryDebtListResult(const Result& result, std::int32_t totalCount, const List<DebtInfo>& list,
                               std::int64_t type) override;
    void onQueryDebtDetailResult(const Result& result, const std::shared_ptr<DebtDetail>& info) override;
    void onQueryMyDebtResult(const Result& result, std::uint64_t statuses, std::int32_t totalCount,
                             const List<DebtTradeInfo>& list, std::int64_t type) override;
    void sellDebtResult(const Result& result, std::int32_t debtId) override;
    void unSellDebtResult(const Result& result, std::int32_t debtId) override;
    void onQueryDebtAgreementResult(const Result& result,
                                    const std::shared_ptr<DebtAgreementInfo>& agreementInfo) override;
    void onQuerySystemConfigResult(const Result& result, const std::shared_ptr<SystemConfigs>& config) override;
    void onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) override;
    void onQueryMyAccountBalanceResult(const Result& result, const std::shared_ptr<BalanceInfo>& info) override;
    void onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount, const List<FundsFlow>& list,
                                  std::int64_t requestType) override;
    void onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                        const List<RedEnvelope>& list, std::int64_t requestType) override;
    void onQueryMyInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) override;
    void onQueryMyPointsResult(const Result& result, const std::shared_ptr<UserPoint>& info) override;
    void onQueryMyPointListResult(const Result& result, std::int32_t totalCount, const List<PointRecord>& list,
                                  std::int64_t requestType) override;
    void onQueryMyWithdrawStatusResult(const Result& result, std::int32_t daliyWithdrawTimes,
                                       std::int32_t withdrawedTimes) override;
    void onQueryNoticeList(const Result& result, std::int32_t totalCount, const List<NoticeInfo>& list,
                           std::int64_t requestType, std::int32_t type) override;
    void onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) override;
    void onRequestNewCompanyNotice(const Result& result, std::int32_t newId) override;
    void onQueryUnReadMessageCount(const Result& result, std::int32_t count) override;
    void onQueryMessageCountResult(const Result& result, std::int32_t totalCount, const List<MessageInfo>& list,
                                   std::int64_t requestType) override;
    void onSendReadMessage(const Result& result) override;
    void onDeleteMessage(const Result& result) override;
    void onQueryProductListResult(const Result& result, std::int32_t totalCount, const List<GoodsInfo>& list,
                                  std::int64_t requestType) override;
    void onExchangeResult(const Result& result) override;
    void onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) override;
    void onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) override;
    void onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) override;

private:
    explicit BRQService(std::shared_ptr<IBRQProtocol> protocol);

    std::shared_ptr<IBRQProtocol> protocol_;
    std::weak_ptr<IQVUserModel> userModel_;
    std::weak_ptr<IQVInvestModel> investModel_;
    std::weak_ptr<IQVConfigModel> configModel_;
};
