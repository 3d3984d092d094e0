/*
 * Sits between the wire protocol and the three models. Each request method hands its arguments to
 * the protocol. The local checks vet an investment or a debt purchase before anything is sent.
 * Each reply callback from the protocol goes to the user, investment or configuration model, or is
 * logged and dropped when that model lookup yields none. Use `create` to build the service,
 * because only it registers the service as the protocol's delegate. `announce` and `failUnsent`
 * post notices tagged with the request number, so a screen can tell its own answer from another's.
 */
#include "core/protocol/BRQService.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/protocol/IBRQProtocol.h"
#include "core/protocol/IQVConfigModel.h"
#include "core/protocol/IQVInvestModel.h"
#include "core/protocol/IQVUserModel.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/RunLoop.h"

#include <limits>

namespace {

// A null result reads as code 0 and an empty message, so the log lines below can always be
// formatted.
std::int32_t codeOf(const IBRQProtocolDelegate::Result& result) { return result ? result->result : 0; }
std::string messageOf(const IBRQProtocolDelegate::Result& result) { return result ? result->message : std::string(); }

// "<text>: <code>-<message>" for a reply whose model is missing.
void logDropped(bool asError, const char* text, const IBRQProtocolDelegate::Result& result) {
    // `asError` picks the level only: error for most replies, debug for the register,
    // reset-password and similar replies that may come with no model.
    if (asError)
        QVLog::error("%s: %d-%s", text, codeOf(result), messageOf(result));
    else
        QVLog::debug("%s: %d-%s", text, codeOf(result), messageOf(result));
}

// Whole yuan in cents, saturating.
std::int64_t centsOf(std::int64_t yuan) {
    // `kMax` is the largest yuan figure whose times-100 still fits. Past it the value clamps
    // instead of overflowing. For example, kMax + 1 returns INT64_MAX and -kMax - 1 returns
    // INT64_MIN. kMax itself gives 9223372036854775800.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 100;
    if (yuan > kMax) return std::numeric_limits<std::int64_t>::max();
    if (yuan < -kMax) return std::numeric_limits<std::int64_t>::min();
    return yuan * 100;
}

// True when `amount` is not `start` plus a whole number of `step`s (amount is
// at least start). A step of 0 allows the start alone.
bool offStep(std::int64_t amount, std::int64_t start, std::int64_t step) {
    // amount >= start, so the excess fits an unsigned 64-bit integer.
    const std::uint64_t excess = static_cast<std::uint64_t>(amount) - static_cast<std::uint64_t>(start);
    // With no step only the start itself passes. For example, offStep(100, 100, 0) is false and
    // offStep(150, 100, 0) is true.
    if (step == 0) return excess >= 1;
    // The size of a negative step is taken in unsigned arithmetic, so that even INT64_MIN has a
    // magnitude without signed overflow.
    const std::uint64_t magnitude =
        step > 0 ? static_cast<std::uint64_t>(step) : std::uint64_t{0} - static_cast<std::uint64_t>(step);
    // Start 100, step 50: amount 350 leaves excess 250, and 250 % 50 = 0 gives false, so it is on
    // a step. Amount 320 leaves 220 % 50 = 20, which gives true.
    return excess % magnitude >= 1;
}

} // namespace

std::shared_ptr<BRQService> BRQService::create(std::shared_ptr<IBRQProtocol> protocol) {
    // `setDelegate` takes a shared pointer to the service, which does not exist inside the
    // constructor. That is why the delegate is set here, after construction, and only when a
    // protocol was given.
    std::shared_ptr<BRQService> service(new BRQService(std::move(protocol)));
    if (service->protocol_) service->protocol_->setDelegate(service);
    return service;
}

// Stores the protocol only. The service does not hear replies until `create` registers it as
// delegate.
BRQService::BRQService(std::shared_ptr<IBRQProtocol> protocol) : protocol_(std::move(protocol)) {}

// Local checks

std::int64_t BRQService::investCheck(const std::shared_ptr<LoanDetail>& loan, std::int64_t amount) const {
    // The checks run in a fixed order and the first failing one decides the code. Login and
    // identity come first, then the loan rules.
    const auto user = userModel();
    if (!user || !user->isLogin()) return RequestResultCode::NotLoggedIn;
    if (!user->isAuthenticated()) return RequestResultCode::NotAuthenticated;

    const auto account = user->getAccountInfo();
    // A missing account or loan turns every figure it would supply into 0. The rules below then
    // run on those zeros.
    const std::int32_t userId = account ? account->uId : 0;
    const std::int32_t investCount = account ? account->investCount : 0;
    const std::int32_t borrowId = loan ? loan->borrowId : 0;
    const std::int32_t classify = loan ? loan->baseInfo()->classify : 0;
    const std::int64_t startAmount = loan ? loan->baseInfo()->startAmount : 0;
    const std::int64_t step = loan ? loan->increaseAmount : 0;
    const std::int64_t openCents = loan ? loan->subjectAmountCents() : 0;
    const std::int64_t limitCents = loan ? loan->maxInvestLimitCents() : 0;
    // `amount` is in whole yuan. It is compared in cents against the open and limit figures, and
    // as yuan against the start and step figures.
    const std::int64_t amountCents = centsOf(amount);

    if (userId == borrowId) return RequestResultCode::OwnLoanOrDebt;
    // A loan of classify 1 is refused to any user whose account already shows an investment.
    if (classify == 1 && investCount > 0) return RequestResultCode::NoviceOnly;
    // Zero or negative amounts stop here, before any comparison with the loan's figures.
    if (amount < 1) return RequestResultCode::AmountBelowOne;
    // Less than the minimum is left open: only exactly that rest may be invested.
    if (openCents < centsOf(startAmount))
        return amountCents == openCents ? RequestResultCode::Success : RequestResultCode::AmountNotRemainder;
    if (amountCents > openCents) return RequestResultCode::AmountAboveOpen;
    // A limit of 0 or less means the loan sets no per-user limit.
    if (limitCents > 0 && amountCents > limitCents) return RequestResultCode::AmountAboveLimit;
    // Below the start it is refused as off-step. This also keeps `offStep` to its precondition
    // that the amount is at least the start.
    if (amount < startAmount) return RequestResultCode::AmountOffStep;
    // For example, start 100 and step 50: 250 passes, 260 gives AmountOffStep.
    if (offStep(amount, startAmount, step)) return RequestResultCode::AmountOffStep;
    return RequestResultCode::Success;
}

// Same login and identity gates as `investCheck`, then refuses the user's own debt. A missing debt
// gives seller id 0.
std::int64_t BRQService::attornCheck(const std::shared_ptr<DebtDetail>& debt) const {
    const auto user = userModel();
    if (!user || !user->isLogin()) return RequestResultCode::NotLoggedIn;
    if (!user->isAuthenticated()) return RequestResultCode::NotAuthenticated;
    const auto account = user->getAccountInfo();
    const std::int32_t userId = account ? account->uId : 0;
    const std::int32_t sellerId = debt ? debt->investorUserId : 0;
    if (userId == sellerId) return RequestResultCode::OwnLoanOrDebt;
    return RequestResultCode::Success;
}

// Requests

std::uint64_t BRQService::lastRequest() const { return protocol_->lastRequest(); }

// The number of the request whose reply the protocol is handling at the moment of the call.
// `announce` reads it to tag the notice.
std::uint64_t BRQService::answeringRequest() const { return protocol_->answeringRequest(); }

namespace {

// A request number of 0 adds no request key. `userInfo` is taken by value, so the key goes into
// this copy alone.
void announceAnswer(std::string_view name, std::uint64_t request, base::ObjectPtr object, base::Dictionary userInfo) {
    if (request != 0) userInfo[std::string(QVNotificationKey::key_request)] = static_cast<std::int64_t>(request);
    QVNotificationHelper::notify(name, std::move(object), std::move(userInfo));
}

} // namespace

// Reply handlers call this while the reply is being handled, so the notice carries the number of
// the request that reply answers.
void BRQService::announce(std::string_view name, base::ObjectPtr object, base::Dictionary userInfo) const {
    announceAnswer(name, answeringRequest(), std::move(object), std::move(userInfo));
}

std::uint64_t BRQService::failUnsent(std::string_view name, std::int32_t code) {
    // The protocol gives a request number without sending anything.
    const std::uint64_t request = protocol_->numberUnsentRequest();
    // The failure is posted later on the main run loop, so the caller gets the number back first
    // and can match the notice to it. The name is copied into a string because the view may not
    // outlive the call.
    base::RunLoop::main().async([name = std::string(name), request, code] {
        announceAnswer(name, request, std::make_shared<RequestResult>(code), {});
    });
    // This is the same number the delayed notice carries under the request key.
    return request;
}

void BRQService::getVerifyCode(const std::string& phoneNumber, std::int64_t aim) {
    // This and each request method down to `undoDebtSell` pass their arguments straight to the
    // protocol. The answer comes later through the matching reply callback.
    protocol_->getVerifyCode(phoneNumber, aim);
}
void BRQService::registerUser(const std::string& phoneNumber, const std::string& password,
                              const std::string& verifyCode) {
    protocol_->registerUser(phoneNumber, password, verifyCode);
}
void BRQService::resetPassword(const std::string& phoneNumber, const std::string& password,
                               const std::string& verifyCode) {
    protocol_->resetPassword(phoneNumber, password, verifyCode);
}
void BRQService::changePassword(const std::string& loginName, const std::string& origPassword,
                                const std::string& newPassword) {
    protocol_->changePassword(loginName, origPassword, newPassword);
}
std::uint64_t BRQService::login(const std::string& loginName, const std::string& password,
                                const std::optional<std::string>& geTuiToken) {
    // Unlike most request methods, login returns the protocol's number for the request at once.
    return protocol_->login(loginName, password, geTuiToken);
}
void BRQService::reloginForRequest(const std::string& url) { protocol_->reloginForRequest(url); }
void BRQService::resetSession() { protocol_->resetSession(); }
void BRQService::withdrawLogins() { protocol_->withdrawLogins(); }
void BRQService::queryBannerList() { protocol_->queryBannerList(); }
void BRQService::queryRecommendedList() { protocol_->queryRecommendedList(); }
void BRQService::queryInvestList(std::int32_t page, std::int32_t size, std::int64_t type) {
    protocol_->queryInvestList(page, size, type);
}
void BRQService::queryInvestRecordList(std::int32_t page, std::int32_t size, std::int32_t loanId) {
    protocol_->queryInvestRecordList(page, size, loanId);
}
void BRQService::queryLoanDetail(std::int32_t loanId) { protocol_->queryLoanDetail(loanId); }
void BRQService::queryDebtList(std::int32_t page, std::int32_t size, std::int64_t type) {
    protocol_->queryDebtList(page, size, type);
}
void BRQService::queryMyDebt(std::int32_t page, std::int32_t size, std::uint64_t statuses, std::int64_t type) {
    protocol_->queryMyDebt(page, size, statuses, type);
}
void BRQService::queryDebtDetail(std::int32_t debtId) { protocol_->queryDebtDetail(debtId); }
void BRQService::queryProjectInstruction(std::int32_t loanId, std::int32_t type) {
    protocol_->queryProjectInstruction(loanId, type);
}
void BRQService::queryContractTemplate(std::int32_t loanId) { protocol_->queryContractTemplate(loanId); }
void BRQService::queryAvailableRedEnvelopeList(std::int32_t loanId, double amount, std::int64_t flag) {
    protocol_->queryAvailableRedEnvelopeList(loanId, amount, flag);
}
void BRQService::queryMyAccountInfo() { protocol_->queryMyAccountInfo(); }
void BRQService::queryMyInvestList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t type) {
    protocol_->queryMyInvestList(page, size, status, type);
}
void BRQService::queryMyFundsFlow(std::int32_t page, std::int32_t size, std::int32_t recordType,
                                  std::int32_t timeType, std::int64_t requestType) {
    protocol_->queryMyFundsFlow(page, size, recordType, timeType, requestType);
}
void BRQService::queryMyRedEnvelopeList(std::int32_t page, std::int32_t size, std::int64_t status,
                                        std::int64_t requestType) {
    protocol_->queryMyRedEnvelopeList(page, size, status, requestType);
}
void BRQService::queryMyPoints() { protocol_->queryMyPoints(); }
void BRQService::queryMyPointList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    protocol_->queryMyPointList(page, size, requestType);
}
void BRQService::queryInvitedFriendList() { protocol_->queryInvitedFriendList(); }
void BRQService::queryInviteCode(std::int64_t type) { protocol_->queryInviteCode(type); }
void BRQService::queryProductList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    protocol_->queryProductList(page, size, requestType);
}
void BRQService::exchange(std::int32_t goodsId) { protocol_->exchange(goodsId); }
void BRQService::queryMyAccountBalance() { protocol_->queryMyAccountBalance(); }
void BRQService::queryCompanyNotice(std::int32_t page, std::int32_t size, std::int32_t type,
                                    std::int64_t requestType) {
    protocol_->queryCompanyNotice(page, size, type, requestType);
}
void BRQService::queryNewNoticeList() { protocol_->queryNewNoticeList(); }
void BRQService::queryUnreadMessageCount() { protocol_->queryUnreadMessageCount(); }
void BRQService::queryMessageList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    protocol_->queryMessageList(page, size, requestType);
}
void BRQService::sendReadMessageId(std::int32_t messageId) { protocol_->sendReadMessageId(messageId); }
void BRQService::sendDeleteMessage(std::int32_t messageId) { protocol_->sendDeleteMessage(messageId); }
void BRQService::checkVersion() { protocol_->checkVersion(); }
void BRQService::querySystemConfig() { protocol_->querySystemConfig(); }
// The debt id is handed over as a JSON value, exactly as given.
void BRQService::queryDebtAgreementInfo(const nlohmann::json& debtId) { protocol_->queryDebtAgreementInfo(debtId); }
void BRQService::sellDebt(std::int32_t debtId, double discount) { protocol_->sellDebt(debtId, discount); }
void BRQService::undoDebtSell(std::int32_t debtId) { protocol_->undoDebtSell(debtId); }

// Page addresses

std::optional<std::string> BRQService::quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) {
    // Page-address methods return whatever address the protocol builds, including an empty
    // optional. No request or reply is involved.
    return protocol_->quaryInvestProtocolWithLoanInvestorId(loanInvestorId);
}
std::optional<std::string> BRQService::queryIdentityRecognizeWebSite(const std::string& realName,
                                                                     const std::string& idCard) {
    return protocol_->queryIdentityRecognizeWebSite(realName, idCard);
}
std::optional<std::string> BRQService::queryBindCardWebSite() { return protocol_->queryBindCardWebSite(); }
std::optional<std::string> BRQService::queryInvestmentUrl(std::int32_t loanId,
                                                          const std::optional<std::string>& couponsId,
                                                          std::int64_t amount) {
    return protocol_->queryInvestmentUrl(loanId, couponsId, amount);
}
std::optional<std::string> BRQService::queryDebtWebSite(std::int64_t loanInvestorId) {
    return protocol_->queryDebtWebSite(loanInvestorId);
}
std::optional<std::string> BRQService::resetPayPassword() { return protocol_->resetPayPassword(); }
std::optional<std::string> BRQService::queryRechargeWebSite(double amount) {
    return protocol_->queryRechargeWebSite(amount);
}
std::optional<std::string> BRQService::queryCashWebSite(double amount) { return protocol_->queryCashWebSite(amount); }

// Replies: access and account (user model)

void BRQService::onGetVerifyCodeResult(const Result& result, std::int64_t aim, const std::optional<std::string>&) {
    // A dropped verify-code reply is logged at debug level with its code and aim, rather than
    // through `logDropped`.
    if (auto model = userModel())
        model->onGetVerifyCodeResult(result);
    else
        QVLog::debug("Get verify code result: %d, aim: %d", codeOf(result), aim);
}

void BRQService::onRegisterResult(const Result& result) {
    // Register and reset-password replies with no user model are logged at debug level. The
    // replies after them log at error level.
    if (auto model = userModel())
        model->onUserRegistResult(result);
    else
        logDropped(false, "Register result", result);
}

void BRQService::onResetPasswordResult(const Result& result) {
    if (auto model = userModel())
        model->onUserResetResult(result);
    else
        logDropped(false, "Reset password result", result);
}

void BRQService::onChangePasswordResult(const Result& result) {
    if (auto model = userModel())
        model->onModifyPasswordResult(result);
    else
        logDropped(true, "Change password result", result);
}

void BRQService::onLoginResult(const Result& result, const LoginAnswer& answer) {
    if (auto model = userModel())
        model->onLoginResult(result, answer);
    else
        logDropped(true, "Login result", result);
}

void BRQService::onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                          const std::optional<std::string>& updatedUrl) {
    if (auto model = userModel())
        model->onRequestUrlUpdateResult(result, oldUrl, updatedUrl);
    else
        QVLog::error("usermodel error during query UrlUpdate!");
}

void BRQService::onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) {
    if (auto model = userModel())
        model->onQueryMyAccountInfoResult(result, info);
    else
        logDropped(true, "Query MyAccountInfo result", result);
}

void BRQService::onQueryMyAccountBalanceResult(const Result& result, const std::shared_ptr<BalanceInfo>& info) {
    if (auto model = userModel())
        model->onQueryResultAccountBalance(result, info);
    else
        logDropped(true, "Query MyAccountBalance result", result);
}

// Taken and dropped: nothing reaches a model and nothing is logged.
void BRQService::onQueryMyInfoResult(const Result&, const std::shared_ptr<AccountInfo>&) {}

// Taken and dropped like the reply above.
void BRQService::onQueryMyWithdrawStatusResult(const Result&, std::int32_t, std::int32_t) {}

// Replies: loans and debts (investment model)

void BRQService::onQueryBannerListResult(const Result& result, const List<BannerInfo>& bannerList) {
    // Replies about loans, banners and the public debt market go to the investment model.
    if (auto model = investModel())
        model->onQueryResultBannerList(result, bannerList);
    else
        logDropped(true, "Query banner list result", result);
}

void BRQService::onQueryRecommendedListResult(const Result& result, const List<LoanInfo>& list) {
    if (auto model = investModel())
        model->onQueryResultRecommendedList(result, list);
    else
        logDropped(true, "Query recommended list result", result);
}

void BRQService::onQueryInvestListResult(const Result& result, std::int32_t totalCount, const List<LoanInfo>& list,
                                         std::int64_t type) {
    if (auto model = investModel())
        model->onQueryResultInvestList(result, totalCount, list, type);
    else
        logDropped(true, "Query invest list result", result);
}

void BRQService::onQueryLoanDetailResult(const Result& result, const std::shared_ptr<LoanDetail>& info) {
    if (auto model = investModel())
        model->onQueryResultLoanDetail(result, info);
    else
        logDropped(true, "Query loan detail result", result);
}

void BRQService::onQueryDebtListResult(const Result& result, std::int32_t totalCount, const List<DebtInfo>& list,
                                       std::int64_t type) {
    // The public debt list reaches the investment model's attorn-list handler, separate from the
    // user's own debts below.
    if (auto model = investModel())
        model->onQueryResultAttornList(result, totalCount, list, type);
    else
        logDropped(true, "Query Debt List result", result);
}

void BRQService::onQueryProjectInstructionResult(const Result& result, std::int32_t loanId,
                                                 const std::optional<std::string>& instruction,
                                                 const List<ProductFileInfo>& dataArr, std::int32_t type) {
    if (auto model = investModel())
        model->onQueryResultInstruction(result, loanId, instruction, dataArr, type);
    else
        logDropped(true, "Query ProjectInstruction result", result);
}

void BRQService::onQueryContractTemplateResult(const Result& result, std::int32_t loanId,
                                               const std::optional<std::string>& contract) {
    // The contract reaches the model as an instruction of its own type.
    if (auto model = investModel())
        model->onQueryResultInstruction(result, loanId, contract, {}, IQVInvestModel::kContractTemplateType);
    else
        logDropped(true, "Query ContractTemplate result", result);
}

void BRQService::onQueryProjectInfoResult(const Result& result, std::int32_t loanId,
                                          const std::shared_ptr<ProjectInfo>& projectInfo) {
    if (auto model = investModel())
        model->onQueryResultProjectInfo(result, loanId, projectInfo);
    else
        logDropped(true, "Query project info result", result);
}

void BRQService::onQueryInvestRecordListResult(const Result& result, std::int32_t loanId,
                                               const List<InvestRecord>& list) {
    if (auto model = investModel())
        model->onQueryResultRecordList(result, loanId, list);
    else
        logDropped(true, "Query Invest Record List result", result);
}

void BRQService::onQueryAvailableRedEnvelopeListResult(const Result& result, std::int32_t loanId, double amount,
                                                       const List<RedEnvelope>& list) {
    if (auto model = investModel())
        model->onQueryResultRedEnvelopeList(result, loanId, amount, list);
    else
        logDropped(true, "Query Available RedEnvelope result", result);
}

void BRQService::onQueryDebtDetailResult(const Result& result, const std::shared_ptr<DebtDetail>& info) {
    if (auto model = investModel())
        model->onQueryResultDebtDetail(result, info);
    else
        logDropped(true, "Query Debt Detail result", result);
}

void BRQService::onQueryDebtAgreementResult(const Result& result,
                                            const std::shared_ptr<DebtAgreementInfo>& agreementInfo) {
    if (auto model = investModel())
        model->onQueryDebtAgreementResult(result, agreementInfo);
    else
        QVLog::error("usermodel error during QueryDebtAgreement!");
}

// Replies: own lists and actions (user model)

void BRQService::onQueryMyInvestListResult(const Result& result, std::int64_t status, std::int32_t totalCount,
                                           const List<InvestInfo>& list, std::int64_t type) {
    // Replies about the user's own lists and actions go to the user model. There the page is
    // applied only if it belongs to the list's current request and the user is still logged in.
    if (auto model = userModel())
        model->onQueryResultInvestList(result, status, totalCount, list, type);
    else
        logDropped(true, "Query MyInvestList result", result);
}

void BRQService::onQueryMyDebtResult(const Result& result, std::uint64_t statuses, std::int32_t totalCount,
                                     const List<DebtTradeInfo>& list, std::int64_t type) {
    // The statuses value becomes the category key under which the user model files this page of
    // own debts.
    if (auto model = userModel())
        model->onQueryResultAttronList(result, statuses, totalCount, list, type);
    else
        logDropped(true, "Query MyDebt result", result);
}

void BRQService::onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount,
                                          const List<FundsFlow>& list, std::int64_t requestType) {
    if (auto model = userModel())
        model->onQueryMyFundsFlowResult(result, totalCount, list, requestType);
    else
        QVLog::error("usermodel error during query my fundsflow!");
}

void BRQService::onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                                const List<RedEnvelope>& list, std::int64_t requestType) {
    if (auto model = userModel())
        model->onQueryMyRedEnvelopeListResult(result, totalCount, list, requestType);
    else
        QVLog::error("usermodel error during query my red envelope!");
}

void BRQService::onQueryMessageCountResult(const Result& result, std::int32_t totalCount,
                                           const List<MessageInfo>& list, std::int64_t requestType) {
    // The message page goes through the user model's message handler. That handler filters out
    // messages deleted, and marks as read those read, while the page was on its way.
    if (auto model = userModel())
        model->onQueryMessageCountResult(result, totalCount, list, requestType);
    else
        QVLog::error("usermodel error during query message list!");
}

void BRQService::onQueryUnReadMessageCount(const Result& result, std::int32_t count) {
    if (auto model = userModel())
        model->onQueryUnReadMessageCount(result, count);
    else
        QVLog::error("usermodel error during query unread message count!");
}

void BRQService::onQueryMyPointsResult(const Result& result, const std::shared_ptr<UserPoint>& info) {
    if (auto model = userModel())
        model->onQueryMyPointResult(result, info);
    else
        QVLog::error("usermodel error during query my points!");
}

void BRQService::onQueryMyPointListResult(const Result& result, std::int32_t totalCount,
                                          const List<PointRecord>& list, std::int64_t requestType) {
    if (auto model = userModel())
        model->onQueryMyPointListResult(result, totalCount, list, requestType);
    else
        QVLog::error("usermodel error during query my point list!");
}

void BRQService::onQueryProductListResult(const Result& result, std::int32_t totalCount,
                                          const List<GoodsInfo>& list, std::int64_t requestType) {
    if (auto model = userModel())
        model->onQueryProductListResult(result, totalCount, list, requestType);
    else
        QVLog::error("usermodel error during query product list!");
}

void BRQService::onQuerySystemConfigResult(const Result& result, const std::shared_ptr<SystemConfigs>& config) {
    if (auto model = userModel())
        model->onQueryResultSysConfigs(result, config);
    else
        QVLog::error("usermodel error during query SystemConfig!");
}

void BRQService::onExchangeResult(const Result& result) {
    if (auto model = userModel())
        model->onExchangeResult(result);
    else
        QVLog::error("usermodel error during exchange product!");
}

void BRQService::onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) {
    if (auto model = userModel())
        model->onQueryInviteCode(result, code);
    else
        QVLog::error("usermodel error during query invite code!");
}

void BRQService::onSendReadMessage(const Result& result) {
    // The reply names no message. The user model pairs it with the first id in its queue of read
    // marks and then sends the next one.
    if (auto model = userModel())
        model->onSendReadMessageId(result);
    else
        QVLog::error("usermodel error during query ReadMessage!");
}

void BRQService::onDeleteMessage(const Result& result) {
    // Paired like read marks: the first queued delete is the one this reply answers.
    if (auto model = userModel())
        model->onDeleteMessage(result);
    else
        QVLog::error("usermodel error during query DeleteMessage!");
}

void BRQService::onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) {
    if (auto model = userModel())
        model->onQueryInviteFriendListResult(result, info);
    else
        QVLog::error("usermodel error during query InviteFriendList!");
}

void BRQService::sellDebtResult(const Result& result, std::int32_t debtId) {
    // On success the user model empties its transferable and on-sale debt lists, so screens load
    // both again.
    if (auto model = userModel())
        model->onTransferResult(result, debtId);
    else
        QVLog::error("usermodel error during query Debt!");
}

void BRQService::unSellDebtResult(const Result& result, std::int32_t debtId) {
    // Same handling as a sale: a successful withdrawal also empties both lists.
    if (auto model = userModel())
        model->onTransferUndoResult(result, debtId);
    else
        QVLog::error("usermodel error during query unSellDebt!");
}

// Replies: notices and version (configuration model)

void BRQService::onQueryNoticeList(const Result& result, std::int32_t totalCount, const List<NoticeInfo>& list,
                                   std::int64_t requestType, std::int32_t type) {
    // Notice and version replies go to the configuration model.
    if (auto model = configModel())
        model->onQueryNoticeList(result, totalCount, list, requestType, type);
    else
        QVLog::error("configmodel error during notice list!");
}

void BRQService::onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) {
    // Routed by the result: a failure never reaches the model.
    if (codeOf(result) != RequestResultCode::Success) {
        // The failure is logged with file and line and goes no further. A success with no
        // configuration model is dropped without any log.
        QVLog::error("configmodel error during new notice id! [%s:%d]", "BRQService.cpp", __LINE__);
        return;
    }
    if (auto model = configModel()) model->onQueryNewNoticeListResult(result, noticeId);
}

void BRQService::onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) {
    if (auto model = configModel())
        model->onCheckVersion(result, updateInfo);
    else
        QVLog::error("configmodel error during query CheckVersion!");
}

// Taken and dropped: no model hears of it.
void BRQService::onRequestNewCompanyNotice(const Result&, std::int32_t) {}
