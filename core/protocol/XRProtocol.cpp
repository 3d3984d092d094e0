/*
 * Implements the server protocol on top of a session manager that wraps the given HTTP proxy. A
 * command builds its JSON body, sendCommand stamps the messageId into it, and post numbers the
 * request and sends it. The reply handler runs inside readReplyOf with that number, turns the
 * status into a RequestResult with getResult and queues the delegate call through callDelegate on
 * the main run loop, which sets answering_ to the captured number for the length of the call. Page
 * addresses are synchronous forwards to the session manager. The withdrawal limits in maxCash_,
 * minCash_ and canCashCount_ are cleared by forgetUserState on a successful login and on
 * resetSession.
 */
#include "core/protocol/XRProtocol.h"

#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"
#include "core/models/records/RedEnvelopeTypes.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/IBRQProtocolDelegate.h"
#include "core/protocol/RequestResultCode.h"
#include "core/protocol/XRSessionManager.h"
#include "platform/base/RunLoop.h"

// The object must be owned by a shared_ptr: post, callDelegate and reloginForRequest capture
// weak_from_this(), which is empty otherwise, so every reply would then be dropped.
std::shared_ptr<XRProtocol> XRProtocol::create(std::shared_ptr<QVHttpProxy> httpService) {
    return std::shared_ptr<XRProtocol>(new XRProtocol(std::move(httpService)));
}

XRProtocol::XRProtocol(std::shared_ptr<QVHttpProxy> httpService)
    : httpService_(XRSessionManager::create(std::move(httpService))) {}

XRProtocol::~XRProtocol() = default;

void XRProtocol::setDelegate(const std::shared_ptr<IBRQProtocolDelegate>& delegate) { delegate_ = delegate; }

// For example, page 2 and size 10 give {"pageno": 2, "pagesize": 10}.
XRProtocol::Json XRProtocol::pageParams(std::int32_t page, std::int32_t size) {
    return Json{{"pageno", page}, {"pagesize", size}};
}

// A nonzero transport code wins and is kept as the result, with the reply's statusMessage.
// Otherwise the result is the reply's statusCode, and the message is read only when that is
// nonzero. For example, code 0 with statusCode 3 gives result 3 plus the server's text, while
// statusCode 0 leaves the message unset.
std::shared_ptr<RequestResult> XRProtocol::getResult(std::int32_t code, const Json& response) {
    auto result = std::make_shared<RequestResult>();
    const ReplyReader reply(response);
    if (code != 0) {
        result->result = code;
        result->message = reply.text("statusMessage");
        return result;
    }
    result->result = reply.int32("statusCode");
    if (result->result != 0) result->message = reply.text("statusMessage");
    return result;
}

// Logs the command with its start time and the current time at two levels; the difference of the
// two times is the command's round trip.
void XRProtocol::statisticInterface(const std::string& messageId, std::uint64_t startTime) {
    QVLog::verbose("[http_test] %s %llu %llu", messageId, startTime, TimeUtils::currentTimeMillis());
    QVLog::info("[http_test] %s %llu %llu", messageId, startTime, TimeUtils::currentTimeMillis());
}

// Converters

std::string XRProtocol::convertProjectInstructionTypeToProtocolType(std::int32_t type) {
    // Type 1 maps to "C", 2 to "D" and 3 to "E"; every other value, 4 included, maps to "A".
    switch (type) {
    case 1: return "C";
    case 2: return "D";
    case 3: return "E";
    default: return "A";
    }
}

// These four are plain forwards to RedEnvelopeTypes, kept so callers can reach the conversions
// through the protocol.
std::string XRProtocol::convertRedEnvelopeTypeToWay(std::int64_t types) {
    return RedEnvelopeTypes::convertRedEnvelopeTypeToWay(types);
}

std::int64_t XRProtocol::convertIntToRedEnvelopeType(std::int32_t way) {
    return RedEnvelopeTypes::convertIntToRedEnvelopeType(way);
}

std::int64_t XRProtocol::convertWayToRedEnvelopeTypes(const std::optional<std::string>& ways) {
    return RedEnvelopeTypes::convertWayToRedEnvelopeTypes(ways);
}

std::int64_t XRProtocol::convertStringToRedEnvelopeType(const std::optional<std::string>& name) {
    return RedEnvelopeTypes::convertStringToRedEnvelopeType(name);
}

// Bits are tested from lowest to highest, so the lowest set bit decides, except that bits 2 and 4
// together give 19. For example, 1|8 gives 0, 2 gives 1, 2|4 gives 19, 4|8 gives 20 and 8 gives
// 21. A value of 0, or one with only higher bits, is logged and gives -1.
std::int64_t XRProtocol::convertDebtStatusesToXRStatus(std::uint64_t statuses) {
    if (statuses & 1) return 0;
    if (statuses & 2) return (statuses & 4) ? 19 : 1;
    if (statuses & 4) return 20;
    if (statuses & 8) return 21;
    QVLog::error("Unexpected debt statuses: %d", statuses);
    return -1;
}

// The frame of a command

void XRProtocol::sendCommand(const std::string& messageId, Json params, ReplyHandler handler) {
    // Overwrites any messageId key already in params. post also gets the id separately, for the
    // session manager and for the timing log.
    params["messageId"] = messageId;
    post(messageId, params, std::move(handler));
}

void XRProtocol::post(const std::string& messageId, const Json& body, ReplyHandler handler) {
    // The start time is taken before numbering and sending, so the logged interval covers the
    // whole command.
    const std::uint64_t start = TimeUtils::currentTimeMillis();
    const std::uint64_t request = numberRequest();
    // Held weakly so that a pending reply does not keep the protocol alive; after destruction the
    // reply is dropped with no log and no handler.
    std::weak_ptr<XRProtocol> weak = weak_from_this();
    httpService_->post(messageId, body,
                       [weak, messageId, start, request, handler = std::move(handler)](std::int32_t code,
                                                                                        const Json& reply) {
                           auto self = weak.lock();
                           if (!self) return;
                           statisticInterface(messageId, start);
                           // Runs the handler under this request's number. readReplyOf must invoke
                           // it before returning, because the lambda holds self, code and reply by
                           // reference.
                           self->readReplyOf(request, [&] { handler(*self, code, reply); });
                       });
}

void XRProtocol::callDelegate(DelegateCall call) {
    std::weak_ptr<XRProtocol> weak = weak_from_this();
    // reading_ is captured when the call is queued, because the delegate runs on a later turn,
    // when reading_ may already belong to another reply.
    base::RunLoop::main().async([weak, request = reading_, call = std::move(call)] {
        auto self = weak.lock();
        if (!self) return;
        auto delegate = self->delegate_.lock();
        if (!delegate) return;
        // The previous value is restored afterwards, so answering_ names a request only while the
        // delegate is inside this call.
        const auto outer = std::exchange(self->answering_, request);
        call(*delegate);
        self->answering_ = outer;
    });
}

// Access

void XRProtocol::getVerifyCode(const std::string& phoneNumber, std::int64_t aim) {
    // Aim 1 uses the registration command and sends an empty sessionId field; every other aim uses
    // the password-reset command without one.
    const bool registration = aim == 1;
    Json params{{"phonenumber", phoneNumber}};
    if (registration) params["sessionId"] = "";
    sendCommand(registration ? "getVfcodeForRegister" : "getVfcodeForResetPassword", std::move(params),
                [aim, registration](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::optional<std::string> verifyCode;
                    if (result->result == 0) {
                        // The code itself is handed on only, never logged.
                        verifyCode = ReplyReader(reply).optionalText(registration ? "vfcode" : "statusMessage");
                        result->message = verifyCode.value_or(std::string());
                    } else if (registration && result->result == 1) {
                        result->result = RequestResultCode::RegisterRefused;
                    }
                    self.callDelegate([result, aim, verifyCode](IBRQProtocolDelegate& delegate) {
                        delegate.onGetVerifyCodeResult(result, aim, verifyCode);
                    });
                });
}

void XRProtocol::registerUser(const std::string& phoneNumber, const std::string& password,
                              const std::string& verifyCode) {
    Json params{{"channel", "3"}, {"phonenumber", phoneNumber}, {"password", password}, {"vfcode", verifyCode}};
    sendCommand("register", std::move(params), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        // Status 4 is mapped to RegisterRefused only for this command.
        if (result->result == 4) result->result = RequestResultCode::RegisterRefused;
        // Unlike the other commands, a success carries the server's message too.
        result->message = ReplyReader(reply).text("statusMessage");
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onRegisterResult(result); });
    });
}

void XRProtocol::resetPassword(const std::string& phoneNumber, const std::string& password,
                               const std::string& verifyCode) {
    Json params{{"phonenumber", phoneNumber}, {"password", password}, {"vfcode", verifyCode}};
    sendCommand("resetPassword", std::move(params), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onResetPasswordResult(result); });
    });
}

std::uint64_t XRProtocol::login(const std::string& loginName, const std::string& password,
                                const std::optional<std::string>& geTuiToken) {
    Json params{{"loginname", loginName}, {"password", password}, {"imei", QVDeviceUtils::getUUID()}, {"ostype", 1}};
    if (geTuiToken) params["cid"] = *geTuiToken;
    sendCommand("login", std::move(params), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        // A login is known by its request's number.
        LoginAnswer answer{self.reading_, std::nullopt};
        if (result->result == 0) {
            // A new session: the limits of whoever used the app before are not this user's.
            self.forgetUserState();
            answer.userId = ReplyReader(reply).optionalText("userId");
            BRQStatistics::setUserID(answer.userId);
        }
        self.callDelegate([result, answer](IBRQProtocolDelegate& delegate) { delegate.onLoginResult(result, answer); });
    });
    // Read right after sendCommand, so it is the number post has just given this login.
    return lastRequest_;
}

void XRProtocol::changePassword(const std::string& loginName, const std::string& origPassword,
                                const std::string& newPassword) {
    Json params{{"loginname", loginName}, {"origpassword", origPassword}, {"newpassword", newPassword}};
    sendCommand("changePassword", std::move(params), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        self.callDelegate([result](IBRQProtocolDelegate& delegate) { delegate.onChangePasswordResult(result); });
    });
}

void XRProtocol::resetSession() {
    // Local user state is cleared first; the session manager then drops the session and answers
    // the waiting requests.
    forgetUserState();
    httpService_->resetSession();
}

void XRProtocol::withdrawLogins() { httpService_->withdrawLogins(); }

void XRProtocol::forgetUserState() {
    // The next person's usage events carry no id until his own login reply.
    BRQStatistics::setUserID(std::nullopt);
    maxCash_ = 0;
    minCash_ = 0;
    canCashCount_ = 0;
}

// The renewal goes to the session manager directly, not through post, so it gets no request number
// of its own and no timing log.
void XRProtocol::reloginForRequest(const std::string& url) {
    std::weak_ptr<XRProtocol> weak = weak_from_this();
    httpService_->reloginForRequest(url, [weak, url](std::int32_t code, const Json& reply) {
        auto self = weak.lock();
        if (!self) return;
        auto result = getResult(code, reply);
        std::optional<std::string> updatedUrl;
        if (result->result == 0) updatedUrl = ReplyReader(reply).optionalText("url");
        self->callDelegate([result, url, updatedUrl](IBRQProtocolDelegate& delegate) {
            delegate.onRequestUrlUpdateResult(result, url, updatedUrl);
        });
    });
}

// Page addresses

std::optional<std::string> XRProtocol::quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) {
    return httpService_->quaryInvestProtocolWithLoanInvestorId(loanInvestorId);
}

std::optional<std::string> XRProtocol::queryIdentityRecognizeWebSite(const std::string& realName,
                                                                     const std::string& idCard) {
    return httpService_->queryIdentityRecognizeWebSite(realName, idCard);
}

std::optional<std::string> XRProtocol::queryBindCardWebSite() { return httpService_->queryBindCardWebSite(); }

std::optional<std::string> XRProtocol::queryInvestmentUrl(std::int32_t loanId,
                                                          const std::optional<std::string>& couponsId,
                                                          std::int64_t amount) {
    return httpService_->queryInvestmentUrl(loanId, couponsId, amount);
}

std::optional<std::string> XRProtocol::queryDebtWebSite(std::int64_t loanInvestorId) {
    return httpService_->queryDebtWebSite(loanInvestorId);
}

std::optional<std::string> XRProtocol::resetPayPassword() { return httpService_->resetPayPassword(); }

std::optional<std::string> XRProtocol::queryRechargeWebSite(double amount) {
    return httpService_->queryRechargeWebSite(amount);
}

// The only page address that adds local state: the three limits, which are all 0 after
// forgetUserState until they are set again.
std::optional<std::string> XRProtocol::queryCashWebSite(double amount) {
    return httpService_->queryCashWebSite(amount, maxCash_, minCash_, canCashCount_);
}

// Statistics uploads

void XRProtocol::sendAppInfo(const std::shared_ptr<QVStatsAppInfo>& info) {
    // A null record is ignored, so nothing is sent.
    if (!info) return;
    // Statistics uploads use post without sendCommand, so no messageId key is added and nothing
    // reaches the delegate; the result is only logged. They still take a request number, so
    // lastRequest() may name an upload rather than a command. info is captured so it can be logged
    // when the reply comes.
    post("sendDataLog", info->toDictionary(), [info](XRProtocol&, std::int32_t code, const Json& reply) {
        const auto result = getResult(code, reply);
        if (result->result != 0)
            QVLog::error("Stats: send app info failed, %d", result->result);
        else
            QVLog::debug("Stats: send app info succeed, %s", info->toString());
    });
}

void XRProtocol::sendStatsEvent(const std::shared_ptr<QVStatsEvent>& event) {
    if (!event) return;
    // The same pattern as sendAppInfo, for a single usage event; its eventId is logged on failure.
    post("sendLoginDataLog", event->toDictionary(), [event](XRProtocol&, std::int32_t code, const Json& reply) {
        const auto result = getResult(code, reply);
        if (result->result != 0)
            QVLog::error("Stats: send event failed, %d, event id: %d", result->result, event->eventId);
        else
            QVLog::debug("Stats: send event succeed, %s", event->toString());
    });
}
