// The debt-transfer commands of XRProtocol: the market list and detail, the
// user's own debts, sale and its withdrawal, the transfer agreement and the
// server's transfer settings.

#include "core/protocol/XRProtocol.h"

#include "core/foundation/RequestResult.h"
#include "core/models/records/DebtReplyParser.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/IBRQProtocolDelegate.h"

// The type argument is never sent to the server: it is captured and handed back unchanged with the
// result, while the body gets the page fields plus fixed searchname and searchtype values.
void XRProtocol::queryDebtList(std::int32_t page, std::int32_t size, std::int64_t type) {
    Json params = pageParams(page, size);
    params["searchname"] = 50;
    params["searchtype"] = 1;
    sendCommand("searchDebtList", std::move(params), [type](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::int32_t total = 0;
        IBRQProtocolDelegate::List<DebtInfo> list;
        // On a non-zero result, total stays 0 and the list stays empty, but the delegate is still
        // called below, so the caller gets an answer on either path.
        if (result->result == 0) {
            const ReplyReader in(reply);
            total = in.total();
            list = in.list("debtList", DebtReplyParser::debtInfo);
        }
        // The parsed list is moved into the delegate closure rather than copied a second time.
        self.callDelegate([result, total, list = std::move(list), type](IBRQProtocolDelegate& delegate) {
            delegate.onQueryDebtListResult(result, total, list, type);
        });
    });
}

void XRProtocol::queryDebtDetail(std::int32_t debtId) {
    sendCommand("searchDebtDetail", Json{{"debtid", debtId}},
                [debtId](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::shared_ptr<DebtDetail> info;
                    // The requested debtId is passed to the parser along with the reply; on
                    // failure info stays null and the delegate receives a null detail.
                    if (result->result == 0) info = DebtReplyParser::debtDetail(reply, debtId);
                    self.callDelegate([result, info](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryDebtDetailResult(result, info);
                    });
                });
}

void XRProtocol::queryMyDebt(std::int32_t page, std::int32_t size, std::uint64_t statuses, std::int64_t type) {
    Json params = pageParams(page, size);
    // Only the converted form of statuses goes into the body; the caller's own value is captured,
    // given to each item's parser and returned to the delegate unchanged.
    params["searchtype"] = convertDebtStatusesToXRStatus(statuses);
    sendCommand("searchMyDebtList", std::move(params),
                [statuses, type](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<DebtTradeInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        // Each item is parsed with the same statuses value the request was made
                        // with.
                        list = in.list("debtList", [statuses](const Json& item) {
                            return DebtReplyParser::debtTradeInfo(item, statuses);
                        });
                    }
                    self.callDelegate([result, statuses, total, list = std::move(list), type](IBRQProtocolDelegate& d) {
                        d.onQueryMyDebtResult(result, statuses, total, list, type);
                    });
                });
}

void XRProtocol::sellDebt(std::int32_t debtId, double discount) {
    // No reply data is parsed: the delegate gets the result and the debtId echoed from the
    // request, so a caller can match the answer to the debt it sold.
    sendCommand("sellDebt", Json{{"debtid", debtId}, {"discount", discount}},
                [debtId](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    self.callDelegate([result, debtId](IBRQProtocolDelegate& delegate) {
                        delegate.sellDebtResult(result, debtId);
                    });
                });
}

void XRProtocol::undoDebtSell(std::int32_t debtId) {
    // As with sellDebt, only the result and the echoed debtId reach the delegate.
    sendCommand("unsellDebt", Json{{"debtid", debtId}},
                [debtId](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    self.callDelegate([result, debtId](IBRQProtocolDelegate& delegate) {
                        delegate.unSellDebtResult(result, debtId);
                    });
                });
}

void XRProtocol::queryDebtAgreementInfo(const Json& debtId) {
    // debtId is a Json value placed as-is under "debtid", so whatever the caller stored in it is
    // what the server receives; nothing is captured, so the delegate gets only the result and the
    // parsed agreement, null on failure.
    sendCommand("getDebtAgreement", Json{{"debtid", debtId}}, [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<DebtAgreementInfo> info;
        if (result->result == 0) info = DebtReplyParser::debtAgreementInfo(reply);
        self.callDelegate([result, info](IBRQProtocolDelegate& delegate) {
            delegate.onQueryDebtAgreementResult(result, info);
        });
    });
}

void XRProtocol::querySystemConfig() {
    // The body is an empty object; the configuration passed on is null unless the result is 0.
    sendCommand("searchSys", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        std::shared_ptr<SystemConfigs> config;
        if (result->result == 0) config = DebtReplyParser::systemConfigs(reply);
        self.callDelegate([result, config](IBRQProtocolDelegate& delegate) {
            delegate.onQuerySystemConfigResult(result, config);
        });
    });
}
