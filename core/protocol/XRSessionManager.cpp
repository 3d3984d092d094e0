#include "core/protocol/XRSessionManager.h"

#include "core/foundation/LogMask.h"
#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/QVToast.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/StringTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Json = nlohmann::json;

constexpr std::string_view kSessionIdKey = "sessionId";
constexpr std::string_view kLoginCommand = "login";
constexpr std::string_view kInviteCodeCommand = "getInviteCode";
constexpr std::string_view kNetworkErrorText = "网络错误，请检查您的网络连接！";
constexpr std::string_view kKickOutTextKey = "hint_login_kick_out";

// The commands that need a session.
constexpr std::array<std::string_view, 23> kAuthList = {
    "changePassword",        "getMyAccount",        "searchMyInvestList",    "searchMyDebtList",
    "searchMoneyRecordList", "getRedMoneyList",     "getUserScore",          "getScoreList",
    "getConstantValue",      "searchInvestRedMoneyList", "sellDebt",         "unsellDebt",
    "getUnReadMessageCount", "getMessageInfoList",  "getScoreGoodsList",     "scoreExchange",
    "getInviteCode",         "getInviteFriendList", "readMessage",           "deletMessage",
    "getDebtAgreement",      "getContractbByLoaid", "getProdectDescByLoanid",
};

// Result codes of this layer.
constexpr std::int32_t kCodeSuccess = 0;
constexpr std::int32_t kCodeNoNetwork = -2;
constexpr std::int32_t kCodeTransportFailure = -5;
constexpr std::int32_t kCodeNoSession = -6;
constexpr std::int32_t kCodeNoPageAddress = -8;
constexpr std::int32_t kCodeKickedOut = -11;
constexpr std::int32_t kCodeSessionExpired = -200;

void answer(const XRRequest::Block& block, std::int32_t code, const Json& reply = Json()) {
    if (block) block(code, reply);
}

// The text member `key` of a JSON object, if it is one.
const std::string* stringMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    if (const auto* text = stringMember(object, key)) return *text;
    return std::nullopt;
}

std::int64_t saturatedInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// The whole-number value of a reply or parameter value: a number (truncated
// toward zero) or the leading integer of a text ("12", " -3", "7abc");
// anything else, or a text without digits, reads 0. Out of range saturates.
std::int64_t integerValue(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(v);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) return saturatedInt64(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_string()) return 0;
    const auto& text = value.get_ref<const std::string&>();
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) negative = (*first++ == '-');
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (end == first) return 0;
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (error == std::errc::result_out_of_range || magnitude > max + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int64_t integerMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    return it == object.end() ? 0 : integerValue(*it);
}

std::int32_t saturatedInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}


// "getInviteCode" of type 2 (the invitation code for sharing an investment)
// needs no session.
bool isShareInviteCode(std::string_view messageId, const Json& params) {
    return messageId == kInviteCodeCommand && params.contains("type") && integerMember(params, "type") == 2;
}

bool isPlatformPage(std::string_view url) {
    const std::string base = QVUrlManager::getBaseUrl();
    return !base.empty() && url.starts_with(base);
}

} // namespace

std::shared_ptr<XRSessionManager> XRSessionManager::create(std::shared_ptr<QVHttpProxy> httpService) {
    return std::shared_ptr<XRSessionManager>(new XRSessionManager(std::move(httpService)));
}

XRSessionManager::XRSessionManager(std::shared_ptr<QVHttpProxy> httpService)
    : httpService_(std::move(httpService)), authList_(kAuthList.begin(), kAuthList.end()) {}

XRSessionManager::~XRSessionManager() = default;

// Sending

void XRSessionManager::post(const std::string& messageId, const Json& params, Block result) {
    auto request = std::make_shared<XRRequest>();
    request->messageId = messageId;
    if (params.is_object()) request->params = params;
    request->block = std::move(result);

    if (isShareInviteCode(messageId, request->params) || !shouldAuthenticate(messageId)) {
        post(request);
        return;
    }
    if (sessionStatus_ == kStatusValid && hasSessionId()) {
        request->params[kSessionIdKey] = *sessionId_;
        post(request);
        return;
    }
    answer(request->block, kCodeNoSession);
}

void XRSessionManager::post(const std::shared_ptr<XRRequest>& request) {
    if (!request) return;
    if (!httpService_) {
        answer(request->block, kCodeTransportFailure);
        return;
    }
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    httpService_->post(getHttpUrl(request->messageId), request->params,
                       [weak, request, resets = resetCount_](std::int32_t code, const Json& reply) {
                           if (auto self = weak.lock()) self->onReply(request, resets, code, reply);
                       });
}

void XRSessionManager::onReply(const std::shared_ptr<XRRequest>& request, std::uint64_t resetsAtSend,
                               std::int32_t code, const Json& reply) {
    if (resetsAtSend != resetCount_ &&
        (request->params.contains(kSessionIdKey) || isLoginRequest(request->messageId))) {
        // Sent for a user who has logged out since: neither the reply's data
        // nor a late login's session belongs to whoever uses the app now.
        answer(request->block, kCodeNoSession);
        return;
    }
    const std::int32_t result = getResult(code, reply);

    if (result == kCodeSuccess && isLoginRequest(request->messageId)) {
        // A new login ends the session the waiting requests were made in.
        ++sessionEpoch_;
        failPendingRequests();
        loginName_ = optionalString(request->params, "loginname");
        password_ = optionalString(request->params, "password");
        sessionId_ = optionalString(reply, kSessionIdKey);
        sessionStatus_ = kStatusValid;
    }

    const auto* replySession = stringMember(reply, kSessionIdKey);
    if (replySession && !replySession->empty() && sessionStatus_ != kStatusRenewing &&
        (!sessionId_ || *sessionId_ != *replySession)) {
        QVLog::warning("Drop the response of the request: %s", request->messageId);
        return;
    }

    if (result == kCodeSessionExpired) {
        onExpired(request);
        return;
    }

    answer(request->block, result, reply);
    if (result == kCodeKickedOut) {
        QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
        return;
    }
    sendNextPending();
}

void XRSessionManager::onExpired(const std::shared_ptr<XRRequest>& request) {
    if (request->renewed) {
        // It met an expired session again right after a renewal: no second one.
        answer(request->block, kCodeNoSession);
        sendNextPending();
        return;
    }
    request->renewed = true;
    if (sessionStatus_ == kStatusRenewing) {
        pendingRequestList_.push_back(request);
        return;
    }
    renew([this, request](bool renewed) {
        if (!renewed || !hasSessionId()) {
            answer(request->block, kCodeNoSession);
            return;
        }
        request->params[kSessionIdKey] = *sessionId_;
        post(request);
    });
}

void XRSessionManager::sendNextPending() {
    if (!hasSessionId() || pendingRequestList_.empty()) return;
    auto next = std::move(pendingRequestList_.back());
    pendingRequestList_.pop_back();
    next->params[kSessionIdKey] = *sessionId_;
    post(next);
}

void XRSessionManager::failPendingRequests() {
    auto pending = std::exchange(pendingRequestList_, {});
    for (const auto& request : pending) answer(request->block, kCodeNoSession);
}

// Result mapping

std::int32_t XRSessionManager::getResult(std::int32_t code, const Json& response) const {
    if (code == kCodeNoNetwork) {
        QVToast::show(std::string(kNetworkErrorText));
        return kCodeNoNetwork;
    }
    if (code != kCodeSuccess) return code;

    const std::int64_t status = integerMember(response, "statusCode");
    if (status == -200 || status == -100) return kCodeSessionExpired;
    if (status == -2) return kCodeKickedOut;
    if (const auto* message = stringMember(response, "statusMessage");
        message && *message == base::localized(kKickOutTextKey))
        return kCodeKickedOut;
    if (status == -3) return -12;
    if (status == -4) return kCodeTransportFailure;
    return saturatedInt32(status);
}

// Renewal

void XRSessionManager::refetchSession(Block result) {
    renewalWaiters_.push_back({std::move(result), nullptr});
    startRenewal();
}

void XRSessionManager::renew(std::function<void(bool renewed)> done) {
    renewalWaiters_.push_back({nullptr, std::move(done)});
    startRenewal();
}

void XRSessionManager::startRenewal() {
    if (renewalRunning_) return; // the new waiter gets the answer of the running renewal
    renewalRunning_ = true;
    sessionId_.reset();
    sessionStatus_ = kStatusRenewing;

    const bool hasCredentials = loginName_ && !loginName_->empty() && password_ && !password_->empty();
    if (!hasCredentials || !httpService_) {
        onRenewalReply(sessionEpoch_, kCodeNoSession, Json());
        return;
    }
    const Json body = {
        {"loginname", *loginName_},
        {"password", *password_},
        {"deviceid", QVDeviceUtils::getUUID()},
        {"messageId", kLoginCommand},
    };
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    httpService_->post(getHttpUrl(kLoginCommand), body,
                       [weak, epoch = sessionEpoch_](std::int32_t code, const Json& reply) {
                           if (auto self = weak.lock()) self->onRenewalReply(epoch, code, reply);
                       });
}

void XRSessionManager::onRenewalReply(std::uint64_t epoch, std::int32_t code, const Json& reply) {
    const auto self = shared_from_this(); // the waiters may let go of the last owner
    renewalRunning_ = false;
    auto waiters = std::exchange(renewalWaiters_, {});

    bool renewed = false;
    if (epoch != sessionEpoch_) {
        // A login replaced the session while this renewal ran: its session is
        // not the current user's, so it is not taken and nothing is reset.
    } else {
        const auto* newSession = stringMember(reply, kSessionIdKey);
        if (getResult(code, reply) == kCodeSuccess && newSession && !newSession->empty()) {
            sessionId_ = *newSession;
            sessionStatus_ = kStatusValid;
            renewed = true;
        } else {
            resetSession();
        }
    }

    for (auto& waiter : waiters) {
        if (waiter.raw) waiter.raw(code, reply);
        if (waiter.done) waiter.done(renewed);
    }
}

void XRSessionManager::reloginForRequest(const std::string& url, Block result) {
    if (!isPlatformPage(url)) {
        QVLog::warning("Page is not the platform's, no session renewal: %s", LogMask::mask(url));
        answer(result, kCodeNoPageAddress);
        return;
    }
    QVLog::debug("Renew the session of the page: %s", LogMask::mask(url));
    renew([this, url, result = std::move(result)](bool renewed) {
        if (!renewed) {
            answer(result, kCodeNoSession);
            return;
        }
        const auto updated = updateURLSessionID(url);
        if (!updated) {
            answer(result, kCodeNoPageAddress);
            return;
        }
        QVLog::debug("Renewed page address: %s", LogMask::mask(*updated));
        answer(result, kCodeSuccess, Json{{"url", *updated}});
    });
}

std::optional<std::string> XRSessionManager::updateURLSessionID(const std::string& url) const {
    if (url.empty() || !hasSessionId() || !isPlatformPage(url)) return std::nullopt;
    const auto queryStart = url.find('?');
    if (queryStart == std::string::npos) return std::nullopt;
    const auto queryEnd = std::min(url.find('#', queryStart), url.size());

    for (auto partStart = queryStart + 1; partStart <= queryEnd;) {
        const auto partEnd = std::min(url.find('&', partStart), queryEnd);
        const std::string_view part(url.data() + partStart, partEnd - partStart);
        const auto equals = part.find('=');
        if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos &&
            part.substr(0, equals) == kSessionIdKey) {
            if (equals + 1 == part.size()) return std::nullopt; // no old id
            const auto valueStart = partStart + equals + 1;
            return url.substr(0, valueStart) + base::percentEncode(*sessionId_) + url.substr(partEnd);
        }
        partStart = partEnd + 1;
    }
    return std::nullopt;
}

void XRSessionManager::resetSession() {
    loginName_.reset();
    password_.reset();
    sessionId_.reset();
    sessionStatus_ = kStatusNoSession;
    ++sessionEpoch_;
    ++resetCount_;
    failPendingRequests();
}

// Commands and addresses

bool XRSessionManager::shouldAuthenticate(std::string_view messageId) const {
    return std::find(authList_.begin(), authList_.end(), messageId) != authList_.end();
}

bool XRSessionManager::isLoginRequest(std::string_view messageId) { return messageId == kLoginCommand; }

std::string XRSessionManager::getHttpUrl(std::string_view messageId) {
    return QVUrlManager::getProtocolUrl() + std::string(messageId);
}

std::string XRSessionManager::getWebUrl(std::string_view path) {
    return QVUrlManager::getBaseUrl() + std::string(path);
}

bool XRSessionManager::hasSessionId() const { return sessionId_ && !sessionId_->empty(); }

void XRSessionManager::postWeb(const std::string& path, const Json& params, Block result) {
    if (!hasSessionId() || !httpService_) {
        answer(result, kCodeNoSession);
        return;
    }
    Json body = params.is_object() ? params : Json::object();
    body[kSessionIdKey] = *sessionId_;
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    httpService_->postString(getWebUrl(path), body,
                             [weak, result = std::move(result)](std::int32_t code, const Json& reply) {
                                 if (weak.lock()) answer(result, code, reply);
                             });
}

void XRSessionManager::get(const std::string& path, Block result) {
    if (!hasSessionId() || !httpService_) {
        answer(result, kCodeNoSession);
        return;
    }
    const std::string url = getWebUrl(path) + "?sessionId=" + base::percentEncode(*sessionId_);
    QVLog::debug("GET %s", LogMask::mask(url));
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    httpService_->get(url, [weak, result = std::move(result)](std::int32_t code, const Json& reply) {
        if (weak.lock()) answer(result, code, reply);
    });
}

std::optional<std::string> XRSessionManager::pageUrl(std::string_view path,
                                                     std::initializer_list<QueryItem> query) const {
    if (!hasSessionId()) return std::nullopt;
    std::string url = getWebUrl(path);
    url += "sessionId=";
    url += base::percentEncode(*sessionId_);
    for (const auto& [key, value] : query) {
        url += '&';
        url += key;
        url += '=';
        url += base::percentEncode(value);
    }
    return url;
}

std::optional<std::string>
XRSessionManager::quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) const {
    return pageUrl("debt/debtAgreementOut?", {{"loanInvestorId", loanInvestorId}});
}

std::optional<std::string> XRSessionManager::queryIdentityRecognizeWebSite(const std::string& realName,
                                                                           const std::string& idCard) const {
    return pageUrl("start-userRegister?", {{"realName", realName}, {"idNo", idCard}});
}

std::optional<std::string> XRSessionManager::queryBindCardWebSite() const {
    return pageUrl("start-bindCard?", {});
}

std::optional<std::string> XRSessionManager::queryInvestmentUrl(std::int32_t loanId,
                                                                const std::optional<std::string>& couponsId,
                                                                std::int64_t amount) const {
    return pageUrl("start-initiativeTender?", {{"transAmt", std::to_string(amount)},
                                               {"loanId", std::to_string(loanId)},
                                               {"couponsId", couponsId.value_or(std::string())}});
}

std::optional<std::string> XRSessionManager::queryDebtWebSite(std::int64_t loanInvestorId) const {
    return pageUrl("start-creditAssign?", {{"loanInvestorId", std::to_string(loanInvestorId)}});
}

std::optional<std::string> XRSessionManager::resetPayPassword() const {
    return pageUrl("start-resetPayPassword?", {});
}

std::optional<std::string> XRSessionManager::queryRechargeWebSite(double amount) const {
    return pageUrl("start-recharge?", {{"transAmt", fmt::format("{:.6f}", amount)}});
}

std::optional<std::string> XRSessionManager::queryCashWebSite(double amount, std::int64_t maxCash,
                                                              std::int64_t minCash,
                                                              std::int32_t canCashCount) const {
    return pageUrl("start-cash?", {{"transAmt", fmt::format("{:.6f}", amount)},
                                   {"maxCash", std::to_string(maxCash)},
                                   {"minCash", std::to_string(minCash)},
                                   {"usableCashCount", std::to_string(canCashCount)}});
}
