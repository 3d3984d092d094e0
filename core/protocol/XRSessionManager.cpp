/*
 * Sits between the protocol commands and the HTTP proxy: it decides per command whether a session
 * is needed, attaches the held session id, and folds the transport code and the reply's statusCode
 * into one result code. Session commands and logins are tracked while on their way, and
 * userEpoch_, captured at sending, lets a logout or a login of another user answer them
 * NotLoggedIn and drop their late replies. A reply showing an expired session starts a single
 * renewal, a login with the stored credentials; the request that met it waits in renewalWaiters_,
 * later ones in pendingRequestList_, and after the renewal they are resent one at a time, each
 * reply releasing the next. Web calls and page addresses carry the same session id, and a page's
 * sessionId parameter can be rewritten after a renewal.
 */
#include "core/protocol/XRSessionManager.h"

#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/RequestResultCode.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/StringTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Json = nlohmann::json;
namespace Code = RequestResultCode;

constexpr std::string_view kSessionIdKey = "sessionId";
constexpr std::string_view kUserIdKey = "userId";
constexpr std::string_view kLoginCommand = "login";
constexpr std::string_view kInviteCodeCommand = "getInviteCode";
// Shown as a toast whenever getResult receives the transport's no-network code.
constexpr std::string_view kNetworkErrorText = "网络错误，请检查您的网络连接！";
// Looked up through base::localized; a reply whose statusMessage equals that localized text counts
// as a kick-out even without statusCode -2.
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

// The block runs only when it holds a target; when no reply is given it receives a null Json.
void answer(const XRRequest::Block& block, std::int32_t code, const Json& reply = Json()) {
    if (block) block(code, reply);
}

// "getInviteCode" of type 2 (the invitation code for sharing an investment)
// needs no session.
bool isShareInviteCode(std::string_view messageId, const Json& params) {
    // type is read from the request's own parameters, so any getInviteCode with a type other than
    // 2 still needs a session.
    return messageId == kInviteCodeCommand && ReplyReader(params).int64("type") == 2;
}

bool isPlatformPage(std::string_view url) {
    // An empty base URL matches nothing, so with no base configured no page counts as the
    // platform's; otherwise this is a plain prefix match.
    const std::string base = QVUrlManager::getBaseUrl();
    return !base.empty() && url.starts_with(base);
}

} // namespace

std::shared_ptr<XRSessionManager> XRSessionManager::create(std::shared_ptr<QVHttpProxy> httpService) {
    // Instances are owned by a shared_ptr because the send and renewal callbacks hold
    // weak_from_this; those callbacks do nothing once the manager is gone.
    return std::shared_ptr<XRSessionManager>(new XRSessionManager(std::move(httpService)));
}

XRSessionManager::XRSessionManager(std::shared_ptr<QVHttpProxy> httpService)
    : httpService_(std::move(httpService)), authList_(kAuthList.begin(), kAuthList.end()) {}

XRSessionManager::~XRSessionManager() = default;

// Sending

void XRSessionManager::post(const std::string& messageId, const Json& params, Block result) {
    // Parameters that are not a JSON object are replaced by the empty object, so the session id
    // can always be added as a key.
    auto request = std::make_shared<XRRequest>();
    request->messageId = messageId;
    if (params.is_object()) request->params = params;
    request->block = std::move(result);

    // Only the latest login is waited for: whatever it replaces ends now.
    if (isLoginRequest(messageId)) withdrawLogins();
    // Commands outside kAuthList, and the share invite code, go out untouched with no session id,
    // whatever the session state.
    if (!needsSession(messageId, request->params)) {
        post(request);
        return;
    }
    // While a renewal runs the id has been reset and the status is renewing, so a new session
    // command is answered NotLoggedIn at once instead of being queued.
    if (sessionStatus_ == kStatusValid && hasSessionId()) {
        request->params[kSessionIdKey] = *sessionId_;
        post(request);
        return;
    }
    answer(request->block, Code::NotLoggedIn);
}

void XRSessionManager::post(const std::shared_ptr<XRRequest>& request) {
    if (!request) return;
    // Without a transport the request is answered TransportFailed and is neither tracked nor
    // counted.
    if (!httpService_) {
        answer(request->block, Code::TransportFailed);
        return;
    }
    // Only session commands and logins are tracked, since only they are ended by a logout, a new
    // login or a change of user.
    if (isForTheUser(*request)) userRequestsOnTheirWay_.push_back(request);
    ++commandsOnTheirWay_;
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    // The transport may call the reply block before post returns; onReply has then removed the
    // request from the tracked list, so the returned id is kept only for a request still tracked
    // and unanswered.
    const auto id = httpService_->post(getHttpUrl(request->messageId), request->params,
                                       [weak, request, epoch = userEpoch_](std::int32_t code, const Json& reply) {
                                           if (auto self = weak.lock()) {
                                               --self->commandsOnTheirWay_;
                                               self->onReply(request, epoch, code, reply);
                                           }
                                       });
    // Not when it was answered already (no network).
    if (!request->answered && std::ranges::find(userRequestsOnTheirWay_, request) != userRequestsOnTheirWay_.end())
        request->transportId = id;
}

bool XRSessionManager::isForTheUser(const XRRequest& request) const {
    return needsSession(request.messageId, request.params) || isLoginRequest(request.messageId);
}

void XRSessionManager::withdrawLogins() {
    std::vector<std::shared_ptr<XRRequest>> logins;
    // Only logins are taken out of the tracked list; each is cancelled in the transport and
    // answered NotLoggedIn before the new login is sent.
    std::erase_if(userRequestsOnTheirWay_, [&](const std::shared_ptr<XRRequest>& request) {
        if (!isLoginRequest(request->messageId)) return false;
        logins.push_back(request);
        return true;
    });
    endRequests(logins);
}

void XRSessionManager::endRequests(const std::vector<std::shared_ptr<XRRequest>>& requests) {
    for (const auto& request : requests) {
        // answered is set before the block runs, so the reply that may still arrive for it is
        // dropped in onReply; transportId is zeroed as it is handed to cancel.
        request->answered = true;
        if (httpService_) httpService_->cancel(std::exchange(request->transportId, 0));
        answer(request->block, Code::NotLoggedIn);
    }
}

void XRSessionManager::answerUserRequestsOnTheirWay() {
    // Answered now rather than when their replies come: whoever waits for
    // one (a list's next request, a screen's spinner) is free at once, and
    // nothing of the user who left can come after the next user's requests.
    // A request still waiting in the transport is not sent at all: nothing
    // of the user who left goes out after the logout.
    endRequests(std::exchange(userRequestsOnTheirWay_, {}));
    // Web requests are only cancelled here, not answered; a reply that still reaches webReply
    // finds a changed epoch and is turned into NotLoggedIn.
    for (const auto id : std::exchange(webRequestsOnTheirWay_, {}))
        if (httpService_) httpService_->cancel(id);
}

bool XRSessionManager::needsSession(std::string_view messageId, const Json& params) const {
    return shouldAuthenticate(messageId) && !isShareInviteCode(messageId, params);
}

// Any change of userEpoch_ since sending marks the reply as belonging to an earlier user.
bool XRSessionManager::isForAnEarlierUser(std::uint64_t epoch) const { return epoch != userEpoch_; }

void XRSessionManager::onReply(const std::shared_ptr<XRRequest>& request, std::uint64_t epoch, std::int32_t code,
                               const Json& reply) {
    // Removed before anything else, so the tracked list holds only requests still on their way,
    // whether or not this one is answered.
    std::erase(userRequestsOnTheirWay_, request);
    request->transportId = 0;
    if (request->answered) return; // answered -6 when its user logged out
    // Commands that need no session and are not logins are delivered normally even after a change
    // of user.
    if (isForAnEarlierUser(epoch) &&
        (needsSession(request->messageId, request->params) || isLoginRequest(request->messageId))) {
        // Sent for a user who has logged out since: neither the reply's data
        // nor a late login's session belongs to whoever uses the app now.
        answer(request->block, Code::NotLoggedIn);
        return;
    }
    const std::int32_t result = getResult(code, reply);

    // The login is taken before the session check below, so the reply's own session id is already
    // held and the reply passes that check.
    if (result == Code::Success && isLoginRequest(request->messageId)) takeLogin(*request, reply);

    const auto replySession = ReplyReader(reply).optionalText(kSessionIdKey);
    // The check is skipped during a renewal, and a reply without a sessionId, or with an empty
    // one, passes. Example: with "A" held and no renewal running, a reply carrying "B" is answered
    // NotLoggedIn.
    if (replySession && !replySession->empty() && sessionStatus_ != kStatusRenewing &&
        (!sessionId_ || *sessionId_ != *replySession)) {
        QVLog::warning("Drop the response of the request: %s", request->messageId);
        // Its data belongs to another session, but whoever waits for it
        // (a queue of deletes, a row's spinner) is answered all the same.
        answer(request->block, Code::NotLoggedIn);
        return;
    }

    if (result == Code::SessionExpired) {
        onExpired(request);
        return;
    }

    // A kick-out is answered to its caller first and then broadcast, and it releases no pending
    // request; those stay queued.
    answer(request->block, result, reply);
    if (result == Code::KickedOut) {
        QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
        return;
    }
    // Every other delivered reply releases one pending request, so a queue left after a renewal
    // drains one reply at a time.
    sendNextPending();
}

void XRSessionManager::takeLogin(const XRRequest& login, const Json& reply) {
    // The credentials are read from the login as it was sent, so the stored name and password are
    // the ones the server accepted.
    const ReplyReader body(login.params);
    const auto userId = ReplyReader(reply).optionalText(kUserIdKey);
    // When either id is unknown, as on a first login or after a reset, the epoch is kept and
    // nothing in flight is ended.
    if (userId_ && userId && *userId_ != *userId) {
        // The platform let in another user than the one whose session is
        // held: what was sent for that one is his, not the new user's.
        ++userEpoch_;
        answerUserRequestsOnTheirWay();
    }
    userId_ = userId;
    loginName_ = body.optionalText("loginname");
    password_ = body.optionalText("password");
    sessionId_ = ReplyReader(reply).optionalText(kSessionIdKey);
    sessionStatus_ = kStatusValid;
    // The new session ends the old one: what waited for it, and a renewal of
    // it that still runs, get -6; a later expiry starts a renewal of its own.
    failPendingRequests();
    endRenewal();
}

void XRSessionManager::onExpired(const std::shared_ptr<XRRequest>& request) {
    // renewed is set the first time a request meets an expired session and is never cleared, so
    // one request starts at most one renewal.
    if (request->renewed) {
        // It met an expired session again right after a renewal: no second one.
        answer(request->block, Code::NotLoggedIn);
        sendNextPending();
        return;
    }
    request->renewed = true;
    // While a renewal runs the request joins the pending list and is resent by sendNextPending
    // once some later reply arrives.
    if (runningRenewal_ != 0) {
        pendingRequestList_.push_back(request);
        return;
    }
    // The waiter resends the request with the new id; the true flag tells onRenewalReply that this
    // resend's reply will drive the pending queue.
    renewalWaiters_.push_back({nullptr, [this, request](bool renewed) {
                                   if (!renewed || !hasSessionId()) {
                                       answer(request->block, Code::NotLoggedIn);
                                       return;
                                   }
                                   request->params[kSessionIdKey] = *sessionId_;
                                   post(request);
                               },
                               true});
    startRenewal();
}

void XRSessionManager::sendNextPending() {
    if (!hasSessionId() || pendingRequestList_.empty()) return;
    // Taken from the back, so the request queued last is resent first; each resent request's reply
    // calls this again.
    auto next = std::move(pendingRequestList_.back());
    pendingRequestList_.pop_back();
    next->params[kSessionIdKey] = *sessionId_;
    post(next);
}

void XRSessionManager::failPendingRequests() {
    // The list is swapped out before any block runs, so the member is already empty while the
    // blocks are answered.
    auto pending = std::exchange(pendingRequestList_, {});
    for (const auto& request : pending) answer(request->block, Code::NotLoggedIn);
}

// Result mapping

std::int32_t XRSessionManager::getResult(std::int32_t code, const Json& response) const {
    // The toast appears each time this code comes through, renewal replies included.
    if (code == Code::NoNetwork) {
        QVToast::show(std::string(kNetworkErrorText));
        return Code::NoNetwork;
    }
    // Any other transport failure passes through unchanged; only a transport success looks at
    // statusCode.
    if (code != Code::Success) return code;

    const ReplyReader reply(response);
    const std::int64_t status = reply.int64("statusCode");
    if (status == -200 || status == -100) return Code::SessionExpired;
    if (status == -2) return Code::KickedOut;
    // The text is compared only when statusMessage is a string, so a missing or non-text message
    // is never read as text.
    if (reply.value("statusMessage").is_string() && reply.text("statusMessage") == base::localized(kKickOutTextKey))
        return Code::KickedOut;
    if (status == -3) return Code::ServerRefused;
    if (status == -4) return Code::TransportFailed;
    // Other statusCode values are returned as they are, read as 32 bits.
    return reply.int32("statusCode");
}

// Renewal

void XRSessionManager::refetchSession(Block result) {
    // A refetch waiter receives the raw code and reply of the renewal login and resends nothing.
    renewalWaiters_.push_back({std::move(result), nullptr, false});
    startRenewal();
}

void XRSessionManager::startRenewal() {
    if (runningRenewal_ != 0) return; // the new waiter gets the answer of the running renewal
    // runningRenewal_ takes a fresh serial that is never 0, so a late reply can tell whether its
    // renewal is still the running one.
    const std::uint64_t renewal = runningRenewal_ = ++renewalCount_;
    // The old id is dropped at once: hasSessionId is false for the whole renewal, and session
    // commands posted meanwhile get NotLoggedIn.
    sessionId_.reset();
    sessionStatus_ = kStatusRenewing;

    const bool hasCredentials = loginName_ && !loginName_->empty() && password_ && !password_->empty();
    // Without stored credentials or a transport, the renewal fails synchronously; onRenewalReply
    // then forgets the session, fails the pending queue and answers every waiter.
    if (!hasCredentials || !httpService_) {
        onRenewalReply(renewal, Code::NotLoggedIn, Json());
        return;
    }
    const Json body = {
        {"loginname", *loginName_},
        {"password", *password_},
        {"deviceid", QVDeviceUtils::getUUID()},
        {"messageId", kLoginCommand},
    };
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    // A reply delivered before post returns has already reset runningRenewal_, so the id is stored
    // only while this renewal still runs.
    const auto id = httpService_->post(getHttpUrl(kLoginCommand), body,
                                       [weak, renewal](std::int32_t code, const Json& reply) {
                                           if (auto self = weak.lock()) self->onRenewalReply(renewal, code, reply);
                                       });
    // Not when it was answered already (no network).
    if (runningRenewal_ == renewal) renewalTransportId_ = id;
}

void XRSessionManager::onRenewalReply(std::uint64_t renewal, std::int32_t code, const Json& reply) {
    // A login or a reset ended this renewal while it ran: its answer is not
    // the current user's, and its waiters have had theirs.
    if (renewal != runningRenewal_) return;
    const auto self = shared_from_this(); // the waiters may let go of the last owner
    runningRenewal_ = 0;
    renewalTransportId_ = 0;
    // The waiters are swapped out before any is called, so a waiter that starts another renewal
    // adds to a fresh list.
    auto waiters = std::exchange(renewalWaiters_, {});

    const auto newSession = ReplyReader(reply).optionalText(kSessionIdKey);
    // The renewal counts only with Success and a non-empty sessionId; a Success reply without one
    // fails. The reply's userId is not compared here, unlike in takeLogin.
    const bool renewed = getResult(code, reply) == Code::Success && newSession && !newSession->empty();
    if (renewed) {
        sessionId_ = *newSession;
        sessionStatus_ = kStatusValid;
    } else {
        // Failure also drops the credentials, so a later expiry's renewal ends at once as
        // NotLoggedIn instead of logging in again.
        forgetSession();
        failPendingRequests();
    }

    bool resent = false;
    // Each waiter has a raw block from refetchSession, a done block from a request or page, or
    // both; the raw one runs first.
    for (auto& waiter : waiters) {
        if (waiter.raw) waiter.raw(code, reply);
        if (waiter.done) waiter.done(renewed);
        resent = resent || waiter.resendsRequest;
    }
    // A resent request's reply sends the next waiting one; a page renewal
    // resends none, so the chain starts here.
    if (renewed && !resent) sendNextPending();
}

void XRSessionManager::endRenewal() {
    if (runningRenewal_ == 0) return;
    runningRenewal_ = 0;
    // Its login carries the credentials of the session that ended: if it
    // still waits in the transport, it never goes out.
    if (httpService_) httpService_->cancel(std::exchange(renewalTransportId_, 0));
    // The waiters get NotLoggedIn and false exactly as a failed renewal would give them, but the
    // stored credentials are left untouched.
    auto waiters = std::exchange(renewalWaiters_, {});
    for (auto& waiter : waiters) {
        if (waiter.raw) waiter.raw(Code::NotLoggedIn, Json());
        if (waiter.done) waiter.done(false);
    }
}

void XRSessionManager::reloginForRequest(const std::string& url, Block result) {
    // Only addresses under the platform's base URL are renewed; any other page is refused without
    // starting a renewal.
    if (!isPlatformPage(url)) {
        QVLog::warning("Page is not the platform's, no session renewal: %s", url);
        answer(result, Code::NoPageAddress);
        return;
    }
    QVLog::debug("Renew the session of the page: %s", url);
    // The false flag marks a waiter that resends nothing, so onRenewalReply starts the pending
    // chain itself.
    renewalWaiters_.push_back({nullptr, [this, url, result = std::move(result)](bool renewed) {
                                   if (!renewed) {
                                       answer(result, Code::NotLoggedIn);
                                       return;
                                   }
                                   const auto updated = updateURLSessionID(url);
                                   if (!updated) {
                                       answer(result, Code::NoPageAddress);
                                       return;
                                   }
                                   QVLog::debug("Renewed page address: %s", *updated);
                                   answer(result, Code::Success, Json{{"url", *updated}});
                               },
                               false});
    startRenewal();
}

std::optional<std::string> XRSessionManager::updateURLSessionID(const std::string& url) const {
    // The result is nullopt unless the URL is the platform's, has a query and has a sessionId part
    // with a non-empty old value. Example: "p?a=1&sessionId=old#f" yields "p?a=1&sessionId=" plus
    // the encoded new id plus "#f".
    if (url.empty() || !hasSessionId() || !isPlatformPage(url)) return std::nullopt;
    const auto queryStart = url.find('?');
    if (queryStart == std::string::npos) return std::nullopt;
    // find gives npos when there is no '#', and min turns that into the URL's length.
    const auto queryEnd = std::min(url.find('#', queryStart), url.size());

    // The <= lets a trailing empty part be checked once; a URL ending in "?" gives a single empty
    // part and nullopt.
    for (auto partStart = queryStart + 1; partStart <= queryEnd;) {
        const auto partEnd = std::min(url.find('&', partStart), queryEnd);
        const std::string_view part(url.data() + partStart, partEnd - partStart);
        const auto equals = part.find('=');
        // A part with two '=' signs is skipped, and the key must equal "sessionId" exactly, case
        // included.
        if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos &&
            part.substr(0, equals) == kSessionIdKey) {
            if (equals + 1 == part.size()) return std::nullopt; // no old id
            const auto valueStart = partStart + equals + 1;
            // Only the first matching part is rewritten; everything from partEnd on, fragment
            // included, is kept as it was.
            return url.substr(0, valueStart) + base::percentEncode(*sessionId_) + url.substr(partEnd);
        }
        partStart = partEnd + 1;
    }
    return std::nullopt;
}

void XRSessionManager::resetSession() {
    forgetSession();
    userId_.reset();
    // Whatever was sent for the user until now is answered -6 when it comes
    // back, on every path.
    ++userEpoch_;
    answerUserRequestsOnTheirWay();
    failPendingRequests();
    endRenewal();
}

void XRSessionManager::forgetSession() {
    loginName_.reset();
    password_.reset();
    sessionId_.reset();
    // The status becomes no-session and all credentials are dropped, so a later renewal fails at
    // once.
    sessionStatus_ = kStatusNoSession;
}

// Commands and addresses

bool XRSessionManager::shouldAuthenticate(std::string_view messageId) const {
    // A linear search over the copied command list, run on every post and reply.
    return std::find(authList_.begin(), authList_.end(), messageId) != authList_.end();
}

bool XRSessionManager::isLoginRequest(std::string_view messageId) { return messageId == kLoginCommand; }

std::string XRSessionManager::getHttpUrl(std::string_view messageId) {
    // The command id is appended directly to the protocol URL, with no separator added.
    return QVUrlManager::getProtocolUrl() + std::string(messageId);
}

std::string XRSessionManager::getWebUrl(std::string_view path) {
    return QVUrlManager::getBaseUrl() + std::string(path);
}

bool XRSessionManager::hasSessionId() const { return sessionId_ && !sessionId_->empty(); }

void XRSessionManager::postWeb(const std::string& path, const Json& params, Block result) {
    if (!hasSessionId() || !httpService_) {
        answer(result, Code::NotLoggedIn);
        return;
    }
    // Parameters that are not an object are replaced, and the held session id overwrites any
    // sessionId the caller supplied.
    Json body = params.is_object() ? params : Json::object();
    body[kSessionIdKey] = *sessionId_;
    // The send lambda captures by reference and runs inside sendWeb, so body and path are still
    // alive when it runs.
    sendWeb([&](Block reply) { return httpService_->postString(getWebUrl(path), body, std::move(reply)); },
            std::move(result));
}

void XRSessionManager::get(const std::string& path, Block result) {
    if (!hasSessionId() || !httpService_) {
        answer(result, Code::NotLoggedIn);
        return;
    }
    const std::string url = getWebUrl(path) + "?sessionId=" + base::percentEncode(*sessionId_);
    QVLog::debug("GET %s", url);
    sendWeb([&](Block reply) { return httpService_->get(url, std::move(reply)); }, std::move(result));
}

void XRSessionManager::sendWeb(const std::function<QVHttpProxy::RequestId(Block)>& send, Block result) {
    auto sent = std::make_shared<QVHttpProxy::RequestId>(0);
    *sent = send(webReply(sent, std::move(result)));
    if (*sent != 0) webRequestsOnTheirWay_.push_back(*sent);
}

XRSessionManager::Block XRSessionManager::webReply(std::shared_ptr<const QVHttpProxy::RequestId> sent,
                                                   Block result) {
    std::weak_ptr<XRSessionManager> weak = weak_from_this();
    // The epoch captured here decides whether the reply goes to the caller as it is or becomes
    // NotLoggedIn.
    return [weak, sent = std::move(sent), epoch = userEpoch_, result = std::move(result)](std::int32_t code,
                                                                                         const Json& reply) {
        auto self = weak.lock();
        if (!self) return;
        std::erase(self->webRequestsOnTheirWay_, *sent);
        if (self->isForAnEarlierUser(epoch))
            answer(result, Code::NotLoggedIn);
        else
            answer(result, code, reply);
    };
}

std::optional<std::string> XRSessionManager::pageUrl(std::string_view path,
                                                     std::initializer_list<QueryItem> query) const {
    if (!hasSessionId()) return std::nullopt;
    // Every caller's path here ends in "?", so "sessionId=" follows it directly; values are
    // percent-encoded and keys are not. Example: "start-bindCard?" gives the base URL, that path
    // and "sessionId=" with the encoded id.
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
    // A missing couponsId becomes an empty value, so the address always ends with "couponsId=" and
    // whatever follows.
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
    // The amount is written with six decimals; 100.5 becomes "100.500000".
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
