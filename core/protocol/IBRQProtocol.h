#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class IBRQProtocolDelegate;

// The platform server's commands, the page addresses of its web pages and
// the session renewal of a web page. Commands answer through the delegate on
// the main queue; the page addresses answer at once, none without a session.
class IBRQProtocol {
public:
    virtual ~IBRQProtocol() = default;

    // The delegate is held weakly: replies that arrive after it is gone are
    // dropped.
    virtual void setDelegate(const std::shared_ptr<IBRQProtocolDelegate>& delegate) = 0;

    // Every command sent is numbered: the number of the last one sent, and
    // while the delegate hears of an answer, the number of the command it
    // answers. 0 from a protocol that numbers nothing, and outside an answer.
    virtual std::uint64_t lastRequest() const { return 0; }
    virtual std::uint64_t answeringRequest() const { return 0; }
    // Numbers a request that fails before it is sent, in the same count as
    // those sent, so that its failure is known as theirs are.
    virtual std::uint64_t numberUnsentRequest() { return 0; }

    // Access. Passwords arrive enciphered and are sent as they are.
    // aim 1: registration; any other aim: password reset.
    virtual void getVerifyCode(const std::string& phoneNumber, std::int64_t aim) = 0;
    virtual void registerUser(const std::string& phoneNumber, const std::string& password,
                              const std::string& verifyCode) = 0;
    virtual void resetPassword(const std::string& phoneNumber, const std::string& password,
                               const std::string& verifyCode) = 0;
    // geTuiToken: the push device token, sent as "cid" only when there is one.
    // Answers the login's number, which its answer carries; a login withdraws
    // the ones still on their way, whose answers are failures.
    virtual std::uint64_t login(const std::string& loginName, const std::string& password,
                       const std::optional<std::string>& geTuiToken) = 0;
    virtual void changePassword(const std::string& loginName, const std::string& origPassword,
                                const std::string& newPassword) = 0;
    virtual void reloginForRequest(const std::string& url) = 0;
    // Forgets the session, the login name and the password; requests still
    // waiting are answered with -6 and commands that need a session get -6
    // until the next login.
    virtual void resetSession() = 0;
    // Withdraws the logins on their way: their answers are failures, and
    // none of them gives a session.
    virtual void withdrawLogins() = 0;

    // Loans and investments
    virtual void queryBannerList() = 0;
    virtual void queryRecommendedList() = 0;
    virtual void queryInvestList(std::int32_t page, std::int32_t size, std::int64_t type) = 0;
    virtual void queryLoanDetail(std::int32_t loanId) = 0;
    virtual void queryProjectInstruction(std::int32_t loanId, std::int32_t type) = 0;
    virtual void queryContractTemplate(std::int32_t loanId) = 0;
    virtual void queryInvestRecordList(std::int32_t page, std::int32_t size, std::int32_t loanId) = 0;
    // flag: the loan's red-envelope type bits.
    virtual void queryAvailableRedEnvelopeList(std::int32_t loanId, double amount, std::int64_t flag) = 0;
    virtual void queryMyInvestList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t type) = 0;

    // Debt transfer
    virtual void queryMyDebt(std::int32_t page, std::int32_t size, std::uint64_t statuses, std::int64_t type) = 0;
    virtual void queryDebtList(std::int32_t page, std::int32_t size, std::int64_t type) = 0;
    virtual void queryDebtDetail(std::int32_t debtId) = 0;
    virtual void sellDebt(std::int32_t debtId, double discount) = 0;
    virtual void undoDebtSell(std::int32_t debtId) = 0;
    // The debt id is sent as given (the purchase confirmation gives a text).
    virtual void queryDebtAgreementInfo(const nlohmann::json& debtId) = 0;
    virtual void querySystemConfig() = 0;

    // Account
    virtual void queryMyAccountInfo() = 0;
    virtual void queryMyFundsFlow(std::int32_t page, std::int32_t size, std::int32_t recordType,
                                  std::int32_t timeType, std::int64_t requestType) = 0;
    virtual void queryMyRedEnvelopeList(std::int32_t page, std::int32_t size, std::int64_t status,
                                        std::int64_t requestType) = 0;
    virtual void queryMyPoints() = 0;
    virtual void queryMyPointList(std::int32_t page, std::int32_t size, std::int64_t requestType) = 0;
    virtual void queryMyWithdrawStatus() = 0;
    virtual void queryMyAccountBalance() = 0;

    // Notices, messages, points shop, invitation, version
    virtual void queryNewNoticeList() = 0;
    virtual void queryCompanyNotice(std::int32_t page, std::int32_t size, std::int32_t type,
                                    std::int64_t requestType) = 0;
    virtual void queryUnreadMessageCount() = 0;
    virtual void queryMessageList(std::int32_t page, std::int32_t size, std::int64_t requestType) = 0;
    virtual void queryProductList(std::int32_t page, std::int32_t size, std::int64_t requestType) = 0;
    virtual void exchange(std::int32_t goodsId) = 0;
    // type 1: invitation of friends; 2: sharing an investment product.
    virtual void queryInviteCode(std::int64_t type) = 0;
    virtual void queryInvitedFriendList() = 0;
    virtual void sendReadMessageId(std::int32_t messageId) = 0;
    virtual void checkVersion() = 0;
    virtual void sendDeleteMessage(std::int32_t messageId) = 0;

    // Page addresses with the session attached; none without a session.
    virtual std::optional<std::string> quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) = 0;
    virtual std::optional<std::string> queryIdentityRecognizeWebSite(const std::string& realName,
                                                                     const std::string& idCard) = 0;
    virtual std::optional<std::string> queryBindCardWebSite() = 0;
    virtual std::optional<std::string> queryInvestmentUrl(std::int32_t loanId,
                                                          const std::optional<std::string>& couponsId,
                                                          std::int64_t amount) = 0;
    virtual std::optional<std::string> queryDebtWebSite(std::int64_t loanInvestorId) = 0;
    virtual std::optional<std::string> resetPayPassword() = 0;
    virtual std::optional<std::string> queryRechargeWebSite(double amount) = 0;
    // Carries the withdrawal limits of the last account reply.
    virtual std::optional<std::string> queryCashWebSite(double amount) = 0;
};
