// The loan and investment commands of XRProtocol: banners, product lists,
// loan detail, instruction texts, contract template, investment records,
// usable red envelopes and the user's own investments.

#include "core/protocol/XRProtocol.h"

#include "core/foundation/LogMask.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/LoanReplyParser.h"
#include "core/models/records/ReplyReader.h"
#include "core/protocol/IBRQProtocolDelegate.h"
#include "platform/ui/SystemLog.h"

void XRProtocol::queryBannerList() {
    sendCommand("getBannerList", Json::object(), [](XRProtocol& self, std::int32_t code, const Json& reply) {
        auto result = getResult(code, reply);
        IBRQProtocolDelegate::List<BannerInfo> list;
        // The banner list is parsed only on result 0; on any other result the delegate receives an
        // empty list.
        if (result->result == 0) list = ReplyReader(reply).list("bannerList", LoanReplyParser::bannerInfo);
        self.callDelegate([result, list = std::move(list)](IBRQProtocolDelegate& delegate) {
            delegate.onQueryBannerListResult(result, list);
        });
    });
}

// The recommended list is always page 1 with five entries and type 0; it shares doQueryInvestList
// with queryInvestList and differs only in the request flags and in which delegate method receives
// the answer.
void XRProtocol::queryRecommendedList() { doQueryInvestList(1, 5, true, 0); }

void XRProtocol::queryInvestList(std::int32_t page, std::int32_t size, std::int64_t type) {
    doQueryInvestList(page, size, false, type);
}

void XRProtocol::doQueryInvestList(std::int32_t page, std::int32_t size, bool recommended, std::int64_t type) {
    Json params = pageParams(page, size);
    // The recommended flag drives two fields in opposite directions: for queryRecommendedList the
    // body gets isindex 0 and searchtype 1, for queryInvestList isindex 1 and searchtype 0;
    // searchname is 50 in both.
    params["isindex"] = recommended ? 0 : 1;
    params["searchname"] = 50;
    params["searchtype"] = recommended ? 1 : 0;
    sendCommand("searchInvestList", std::move(params),
                [recommended, type](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<LoanInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        // The total is read for both kinds of list, but only the plain list's
                        // delegate method receives it.
                        total = in.total();
                        list = in.list("investList", LoanReplyParser::loanInfo);
                    }
                    self.callDelegate([result, total, list = std::move(list), recommended,
                                       type](IBRQProtocolDelegate& delegate) {
                        // The recommended answer carries just the result and list; the plain one
                        // also carries the total and the caller's type, which was never sent to
                        // the server.
                        if (recommended)
                            delegate.onQueryRecommendedListResult(result, list);
                        else
                            delegate.onQueryInvestListResult(result, total, list, type);
                    });
                });
}

void XRProtocol::queryLoanDetail(std::int32_t loanId) {
    // loanId is not captured, so the delegate gets only the result and the parsed detail, which is
    // null when the result is not 0.
    sendCommand("searchLoanDetail", Json{{"loanid", loanId}},
                [](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::shared_ptr<LoanDetail> info;
                    if (result->result == 0) info = LoanReplyParser::loanDetail(reply);
                    self.callDelegate([result, info](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryLoanDetailResult(result, info);
                    });
                });
}

void XRProtocol::queryProjectInstruction(std::int32_t loanId, std::int32_t type) {
    // The caller's instruction type is converted for the request, while the unconverted type and
    // the loanId are captured and returned to the delegate as given.
    Json params{{"loanid", loanId}, {"type", convertProjectInstructionTypeToProtocolType(type)}};
    sendCommand("getProdectDescByLoanid", std::move(params),
                [loanId, type](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::optional<std::string> instruction;
                    IBRQProtocolDelegate::List<ProductFileInfo> documents;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        // The text and the document list are read independently of each other from
                        // the same reply; on a failed result both stay empty.
                        instruction = in.optionalText("content");
                        documents = in.list("loanProjectDocList", LoanReplyParser::productFileInfo);
                        // Each document's file path passes through LogMask::mask before it is
                        // written to the system log.
                        for (const auto& document : documents)
                            ui::SystemLog::write("Project document: " + LogMask::mask(document->filepath));
                    }
                    self.callDelegate([result, loanId, instruction, documents = std::move(documents),
                                       type](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryProjectInstructionResult(result, loanId, instruction, documents, type);
                    });
                });
}

void XRProtocol::queryContractTemplate(std::int32_t loanId) {
    sendCommand("getContractbByLoaid", Json{{"loanid", loanId}},
                [loanId](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    // contract starts as an empty string rather than unset, so a failed request
                    // hands the delegate an empty text; on success it is whatever optionalText
                    // yields for "content".
                    std::optional<std::string> contract = std::string();
                    if (result->result == 0) contract = ReplyReader(reply).optionalText("content");
                    self.callDelegate([result, loanId, contract = std::move(contract)](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryContractTemplateResult(result, loanId, contract);
                    });
                });
}

void XRProtocol::queryInvestRecordList(std::int32_t page, std::int32_t size, std::int32_t loanId) {
    Json params = pageParams(page, size);
    params["loanid"] = loanId;
    sendCommand("searchInvestListByLoanid", std::move(params),
                [loanId](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    IBRQProtocolDelegate::List<InvestRecord> list;
                    if (result->result == 0) {
                        // loanId is passed to the parser for every item, so each record is built
                        // with the loan the list was requested for.
                        list = ReplyReader(reply).list(
                            "investList", [loanId](const Json& item) { return LoanReplyParser::investRecord(item, loanId); });
                    }
                    self.callDelegate([result, loanId, list = std::move(list)](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryInvestRecordListResult(result, loanId, list);
                    });
                });
}

void XRProtocol::queryAvailableRedEnvelopeList(std::int32_t loanId, double amount, std::int64_t flag) {
    // The body carries ReplyReader::wholePart(amount) while the delegate gets the caller's
    // original amount; type 0 and searchtype 20 are fixed, and the flag is converted into isWay.
    Json params{{"amount", ReplyReader::wholePart(amount)},
                {"type", 0},
                {"loanid", loanId},
                {"isWay", convertRedEnvelopeTypeToWay(flag)},
                {"searchtype", 20}};
    sendCommand("searchInvestRedMoneyList", std::move(params),
                [loanId, amount](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    IBRQProtocolDelegate::List<RedEnvelope> list;
                    if (result->result == 0)
                        list = ReplyReader(reply).list("investRedMoneyList", LoanReplyParser::availableRedEnvelope);
                    self.callDelegate([result, loanId, amount, list = std::move(list)](IBRQProtocolDelegate& delegate) {
                        delegate.onQueryAvailableRedEnvelopeListResult(result, loanId, amount, list);
                    });
                });
}

void XRProtocol::queryMyInvestList(std::int32_t page, std::int32_t size, std::int64_t status, std::int64_t type) {
    Json params = pageParams(page, size);
    // status is narrowed to 32 bits for the body; the delegate receives the caller's full 64-bit
    // value, and type is returned without being sent.
    params["searchtype"] = static_cast<std::int32_t>(status);
    sendCommand("searchMyInvestList", std::move(params),
                [status, type](XRProtocol& self, std::int32_t code, const Json& reply) {
                    auto result = getResult(code, reply);
                    std::int32_t total = 0;
                    IBRQProtocolDelegate::List<InvestInfo> list;
                    if (result->result == 0) {
                        const ReplyReader in(reply);
                        total = in.total();
                        list = in.list("investList", LoanReplyParser::investInfo);
                    }
                    self.callDelegate([result, status, total, list = std::move(list), type](IBRQProtocolDelegate& d) {
                        d.onQueryMyInvestListResult(result, status, total, list, type);
                    });
                });
}
