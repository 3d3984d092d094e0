#pragma once

#include "core/foundation/stats/IBRQStatisticsProtocol.h"
#include "core/protocol/IBRQProtocol.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class IBRQProtocolDelegate;
class QVHttpProxy;
class RequestResult;
class XRSessionManager;

// The client of the platform server's command API. Every command builds its
// body with "messageId", sends it through the session layer, and on the reply
// writes the timing log, makes the RequestResult, reads the reply's data only
// on success, and calls the delegate on a later turn of the main queue - also
// on failure, and always after the session layer's own follow-up of the same
// reply (the kick-out notice, the next waiting request).
//
// Main queue only. Replies hold the protocol weakly: a reply that arrives
// after it is gone is dropped.
class XRProtocol : public IBRQProtocol,
                   public IBRQStatisticsProtocol,
                   public std::enable_shared_from_this<XRProtocol> {
public:
    using Json = nlohmann::json;

    // Makes the protocol and its session layer on the transport.
    static std::shared_ptr<XRProtocol> create(std::shared_ptr<QVHttpProxy> httpService);

    ~XRProtocol() override;
    XRProtocol(const XRProtocol&) = delete;
    XRProtocol& operator=(const XRProtocol&) = delete;

    void setDelegate(const std::shared_ptr<IBRQProtocolDelegate>& delegate) override;
    const std::shared_ptr<XRSessionManager>& httpService() const { return httpService_; }
    std::uint64_t lastRequest() const override { return lastRequest_; }
    std::uint64_t answeringRequest() const override { return answering_; }
    std::uint64_t numberUnsentRequest() override { return numberRequest(); }

    // The session layer's code and the reply -> the result: the code itself
    // with the reply's "statusMessage" when it is not 0; otherwise the reply's
    // "statusCode", with "statusMessage" only when that is not 0.
    static std::shared_ptr<RequestResult> getResult(std::int32_t code, const Json& response);
    // The timing line "[http_test] <command> <start> <now>", at levels V and I.
    static void statisticInterface(const std::string& messageId, std::uint64_t startTime);

    // Converters of the wire forms.
    // 1 → "C", 2 → "D", 3 → "E", any other → "A".
    static std::string convertProjectInstructionTypeToProtocolType(std::int32_t type);
    static std::string convertRedEnvelopeTypeToWay(std::int64_t types);
    static std::int64_t convertIntToRedEnvelopeType(std::int32_t way);
    static std::int64_t convertWayToRedEnvelopeTypes(const std::optional<std::string>& ways);
    static std::int64_t convertStringToRedEnvelopeType(const std::optional<std::string>& name);
    // Own-transfer category bits → the server's search type: bit 1 → 0;
    // bit 2 → 1 (19 with bit 4); bit 4 → 20; bit 8 → 21; none → -1.
    static std::int64_t convertDebtStatusesToXRStatus(std::uint64_t statuses);

    // Access
    void getVerifyCode(const std::string& phoneNumber, std::int64_t aim) override;
    void registerUser(const std::string& phoneNumber, const std::string& password,
                      const std::string& verifyCode) override;
    void resetPassword(const std::string& phoneNumber, const std::string& password,
                       const std::string& verifyCode) override;
    std::uint64_t login(const std::string& loginName, const std::string& password,
                        const std::optional<std::string>& geTuiToken) override;
    void changePassword(const std::string& loginName, const std::string& origPassword,
                        const std::string& newPassword) override;
    void reloginForRequest(const std::string& url) override;
    // The user has gone: forgets the user's withdrawal limits and resets the
    // session layer, so no reply of a request sent for the user is read.
    void resetSession() override;
    void withdrawLogins() override;

    // Loan and investment commands (XRProtocolLoanCommands.cpp)
    void queryBannerList() override;
    // Page 1 of 5 recommended products, answered without a total.
    void queryRecommendedList() override;
    void queryInvestList(std::int32_t page, std::int32_t size, std::int64_t type) override;
    void queryLoanDetail(std::int32_t loanId) override;
    void queryProjectInstruction(std::int32_t loanId, std::int32_t type) override;
    void queryContractTemplate(std::int32_t loanId) override;
    void queryInvestRecordList(std::int32_t page, std::int32_t size, std::int32_t loanId) override;
    // Sends the amount cut to its whole part; answers with it as given.
    void queryAvailableRedEnvelopeList(std::int32_t loanId, double amount, std::int64_t flag) override;
    void queryMyInvestList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t type) override;

    // Debt-transfer commands (XRProtocolDebtCommands.cpp)
    void queryMyDebt(std::int32_t page, std::int32_t size, std::uint64_t statuses, std::int64_t type) override;
    void queryDebtList(std::int32_t page, std::int32_t size, std::int64_t type) override;
    void queryDebtDetail(std::int32_t debtId) override;
    void sellDebt(std::int32_t debtId, double discount) override;
    void undoDebtSell(std::int32_t debtId) override;
    void queryDebtAgreementInfo(const Json& debtId) override;
    void querySystemConfig() override;

    // Account commands (XRProtocolAccountCommands.cpp)
    void queryMyAccountInfo() override;
    // A form POST of the web path "start-queryMoney"; a reply with "errorMsg"
    // or without an object is the failure -1.
    void queryMyAccountBalance() override;
    void queryMyFundsFlow(std::int32_t page, std::int32_t size, std::int32_t recordType, std::int32_t timeType,
                          std::int64_t requestType) override;
    void queryMyRedEnvelopeList(std::int32_t page, std::int32_t size, std::int64_t status,
                                std::int64_t requestType) override;
    void queryMyPoints() override;
    void queryMyPointList(std::int32_t page, std::int32_t size, std::int64_t requestType) override;
    void queryMyWithdrawStatus() override;

    // Notices, messages, points shop, invitation, version
    // (XRProtocolContentCommands.cpp)
    void queryNewNoticeList() override;
    // Always asks from notice id 0.
    void queryCompanyNotice(std::int32_t page, std::int32_t size, std::int32_t type,
                            std::int64_t requestType) override;
    void queryUnreadMessageCount() override;
    void queryMessageList(std::int32_t page, std::int32_t size, std::int64_t requestType) override;
    void sendReadMessageId(std::int32_t messageId) override;
    void sendDeleteMessage(std::int32_t messageId) override;
    void queryProductList(std::int32_t page, std::int32_t size, std::int64_t requestType) override;
    // A success carries the server's "statusMessage" as its message.
    void exchange(std::int32_t goodsId) override;
    void queryInviteCode(std::int64_t type) override;
    void queryInvitedFriendList() override;
    // Sends the app's version.
    void checkVersion() override;

    // Page addresses
    std::optional<std::string> quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) override;
    std::optional<std::string> queryIdentityRecognizeWebSite(const std::string& realName,
                                                             const std::string& idCard) override;
    std::optional<std::string> queryBindCardWebSite() override;
    std::optional<std::string> queryInvestmentUrl(std::int32_t loanId, const std::optional<std::string>& couponsId,
                                                  std::int64_t amount) override;
    std::optional<std::string> queryDebtWebSite(std::int64_t loanInvestorId) override;
    std::optional<std::string> resetPayPassword() override;
    std::optional<std::string> queryRechargeWebSite(double amount) override;
    std::optional<std::string> queryCashWebSite(double amount) override;

    // Statistics uploads; their replies are only logged.
    void sendAppInfo(const std::shared_ptr<QVStatsAppInfo>& info) override;
    void sendStatsEvent(const std::shared_ptr<QVStatsEvent>& event) override;

    // The withdrawal limits of the last account reply, read by the
    // withdrawal page address.
    std::int64_t maxCash() const { return maxCash_; }
    std::int64_t minCash() const { return minCash_; }
    std::int32_t canCashCount() const { return canCashCount_; }
    void setMaxCash(std::int64_t maxCash) { maxCash_ = maxCash; }
    void setMinCash(std::int64_t minCash) { minCash_ = minCash; }
    void setCanCashCount(std::int32_t canCashCount) { canCashCount_ = canCashCount; }

protected:
    explicit XRProtocol(std::shared_ptr<QVHttpProxy> httpService);

    // The reply of one command, after its timing line: the session layer's
    // code and the reply (null when there is none).
    using ReplyHandler = std::function<void(XRProtocol& self, std::int32_t code, const Json& reply)>;
    using DelegateCall = std::function<void(IBRQProtocolDelegate& delegate)>;

    // Sends one command: adds "messageId", takes the start time, posts the
    // body through the session layer and hands the reply to `handler` after
    // writing the timing line.
    void sendCommand(const std::string& messageId, Json params, ReplyHandler handler);
    // Calls the delegate on a later turn of the main queue (dropped when the
    // protocol or its delegate is gone by then), as the answer of the command
    // whose reply is being read.
    void callDelegate(DelegateCall call);
    // Numbers the next command; `read` runs while its reply is being read.
    std::uint64_t numberRequest() { return ++lastRequest_; }
    template <class Read>
    void readReplyOf(std::uint64_t request, Read read) {
        const auto outer = std::exchange(reading_, request);
        read();
        reading_ = outer;
    }
    // The paging fields of a list command.
    static Json pageParams(std::int32_t page, std::int32_t size);

private:
    // Forgets what the protocol keeps of the user (the withdrawal limits, the
    // usage events' user id).
    void forgetUserState();
    void post(const std::string& messageId, const Json& body, ReplyHandler handler);
    void doQueryInvestList(std::int32_t page, std::int32_t size, bool recommended, std::int64_t type);

    std::shared_ptr<XRSessionManager> httpService_;
    std::weak_ptr<IBRQProtocolDelegate> delegate_;
    std::int64_t maxCash_ = 0;
    std::int64_t minCash_ = 0;
    std::int32_t canCashCount_ = 0;
    std::uint64_t lastRequest_ = 0;
    std::uint64_t reading_ = 0;   // the command whose reply is being read
    std::uint64_t answering_ = 0; // the command the delegate hears the answer of
};
