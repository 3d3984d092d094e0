// The account commands of XRProtocol: account information, balance, funds
// flow, red envelopes, points and the withdrawal counters.

#include "core/protocol/XRProtocol.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/TimeUtils.h"
#include "core/models/records/AccountReplyParser.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/IBRQProtocolDelegate.h"
#include "core/protocol/RequestResultCode.h"
#include "core/protocol/XRSessionManager.h"

#include <source_location>
#include <string_view>

namespace {

using Json = nlohmann::json;

// The file name and line of a log call, after the message.
std::string sourcePosition(const std::source_location& where = std::source_location::current()) {
    std::string_view file = where.file_name();
    if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file) + ":" + std::to_string(where.line());
}

} // namespace

// On success the withdrawal limits are copied onto the protocol while the reply is read, so
// maxCash(), minCash() and canCashCount() already hold the new values when the delegate is called
// on a later turn. On failure the previous limits stay and the delegate gets a null info.
void XRProtocol::queryMyAccountInfo() {
    sendCommand("getMyAccount", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<AccountInfo> info;
        if (result->result == 0) {
            info = AccountReplyParser::accountInfo(reply);
            self.maxCash_ = info->maxCash;
            self.minCash_ = info->minCash;
            self.canCashCount_ = info->canCashCount;
        }
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) {
            delegate.onQueryMyAccountInfoResult(result, info);
        });
    });
}

// This command goes through postWeb rather than sendCommand, so it does sendCommand's steps
// itself: it takes the start time, numbers the request, holds the protocol weakly and writes the
// timing line. The path also serves as the "messageId" of the body and as the command name in the
// timing line.
void XRProtocol::queryMyAccountBalance() {
    static constexpr const char* kPath = "start-queryMoney";
    const std::uint64_t start = TimeUtils::currentTimeMillis();
    // The number is taken when the request is sent. readReplyOf then marks this request as the one
    // being read even if other commands were numbered while it was in flight.
    const std::uint64_t request = numberRequest();
    std::weak_ptr<XRProtocol> weak = weak_from_this();
    httpService_->postWeb(kPath, Json{{"messageId", kPath}}, [weak, start, request](std::int32_t code,
                                                                                    const Json& reply) {
        // A reply that arrives after the protocol is gone writes no timing line and reaches no
        // delegate.
        auto self = weak.lock();
        if (!self) return;
        // The timing line is written before the reply is checked, so failed requests are timed
        // too.
        statisticInterface(kPath, start);
        auto result = getResult(code, reply);
        std::shared_ptr<BalanceInfo> info;
        if (result->result == 0) {
            const ReplyReader in(reply);
            // A result of 0 is checked further: a reply that is not an object, or one carrying
            // "errorMsg", becomes EmptyReply. For example, an object with status code 0 and
            // "errorMsg" "x" fails with the message "x", and info stays null.
            if (!reply.is_object()) {
                // A success without a reply object has no balance to give.
                result->result = RequestResultCode::EmptyReply;
            } else if (in.has("errorMsg")) {
                result->result = RequestResultCode::EmptyReply;
                result->message = in.text("errorMsg");
            } else {
                info = AccountReplyParser::balanceInfo(reply);
            }
        }
        // read() runs before readReplyOf returns, so the by-reference capture only reaches self,
        // result and info while they are alive. While it runs, the delegate call is recorded as
        // the answer of this request.
        self->readReplyOf(request, [&] {
            self->callDelegate([result, info](IBRQProtocolDelegate& delegate) {
                delegate.onQueryMyAccountBalanceResult(result, info);
            });
        });
    });
}

void XRProtocol::queryMyFundsFlow(std::int32_t page, std::int32_t size, std::int32_t recordType,
                                  std::int32_t timeType, std::int64_t requestType) {
    // The server's keys are lowercase ("recordtype", "timetype"). requestType is never sent. It
    // only travels back to the delegate, so the caller can match the answer to its request.
    Json params = pageParams(page, size);
    params["recordtype"] = recordType;
    params["timetype"] = timeType;
    sendCommand("searchMoneyRecordList", std::move(params),
                [requestType](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<FundsFlow> list;
                    // On failure the delegate gets total 0 and an empty list.
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("moneyRecordList", AccountReplyParser::fundsFlow);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType](IBRQProtocolDelegate& d) {
                        d.onQueryMyFundsFlowResult(result, total, list, requestType);
                    });
                });
}

void XRProtocol::queryMyRedEnvelopeList(std::int32_t page, std::int32_t size, std::int64_t status,
                                        std::int64_t requestType) {
    Json params = pageParams(page, size);
    // The status is narrowed to 32 bits for the "redtype" field.
    params["redtype"] = static_cast<std::int32_t>(status);
    sendCommand("getRedMoneyList", std::move(params),
                [requestType](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<RedEnvelope> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("redMoneyList", AccountReplyParser::redEnvelope);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType](IBRQProtocolDelegate& d) {
                        d.onQueryMyRedEnvelopeListResult(result, total, list, requestType);
                    });
                });
}

void XRProtocol::queryMyPoints() {
    sendCommand("getUserScore", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<UserPoint> info;
        // On failure the delegate gets a null info.
        if (result->result == 0) info = AccountReplyParser::userPoint(reply);
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) { delegate.onQueryMyPointsResult(result, info); });
    });
}

void XRProtocol::queryMyPointList(std::int32_t page, std::int32_t size, std::int64_t requestType) {
    sendCommand("getScoreList", pageParams(page, size),
                [requestType](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<PointRecord> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("scoreList", AccountReplyParser::pointRecord);
                    }
                    self.callDelegate([result, total, list = std::move(list), requestType](IBRQProtocolDelegate& d) {
                        d.onQueryMyPointListResult(result, total, list, requestType);
                    });
                });
}

// The reply is a list of key/value entries. Key 1 gives the daily allowed count and key 2 the
// count already withdrawn. A missing key leaves its count at 0, and for a repeated key the last
// entry wins. For example, entries {key 1, value 3} and {key 2, value 1} give 3 and 1.
void XRProtocol::queryMyWithdrawStatus() {
    sendCommand("getConstantValue", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::int32_t dailyTimes = 0;
        std::int32_t withdrawnTimes = 0;
        if (result->result == 0) {
            for (const Json* item : ReplyReader(reply).items("constantValueList")) {
                const ReplyReader entry(*item);
                const std::int32_t key = entry.int32("key");
                if (key == 1) {
                    dailyTimes = entry.int32("value");
                } else if (key == 2) {
                    withdrawnTimes = entry.int32("value");
                } else {
                    // Any other key is only logged, with its "keyName" or "(null)" when that is
                    // absent, and the entry is otherwise ignored.
                    QVLog::warning("Unprocessed key:%d with name:%s [%s]", key,
                                   entry.optionalText("keyName").value_or("(null)"), sourcePosition());
                }
            }
        }
        self.callDelegate([result, dailyTimes, withdrawnTimes](IBRQProtocolDelegate& delegate) {
            delegate.onQueryMyWithdrawStatusResult(result, dailyTimes, withdrawnTimes);
        });
    });
}
