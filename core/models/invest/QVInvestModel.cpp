/*
 * Keeps the loans and debts the screens show, sending each query through the service facade and
 * filing the replies it hands back. Loan entries live in one table shared by the recommended list
 * and the paged invest list; debt entries are used by the paged attorn list. An entry whose detail
 * is held outlives a list refresh until no list names it. Detail and agreement requests note the
 * facade's request id per record, so a reply, found through the id of the request being answered,
 * is matched to its record or dropped as outdated.
 */
#include "core/models/invest/QVInvestModel.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/BannerInfo.h"
#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/InvestRecord.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/ProductInfo.h"
#include "core/models/records/ProjectInfo.h"
#include "core/models/records/RedEnvelope.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/RequestResultCode.h"

#include <algorithm>

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

namespace {

// Null for an id not held; the mapped type must be constructible from nullptr, as the shared_ptr
// tables here are.
template <class Map>
typename Map::mapped_type find(const Map& map, std::int32_t id) {
    const auto it = map.find(id);
    return it != map.end() ? it->second : nullptr;
}

// The user info naming the record of an answer; empty when it is not known.
base::Dictionary naming(std::string_view key, std::int32_t id) {
    // kNoRecord is what answerOf gives when neither a reply nor its request names a record.
    if (id == QVInvestModel::kNoRecord) return {};
    return {{std::string(key), id}};
}

} // namespace

// Registers only once a shared_ptr owns the model, since setInvestModel is handed that pointer.
std::shared_ptr<QVInvestModel> QVInvestModel::create(std::shared_ptr<BRQService> service) {
    std::shared_ptr<QVInvestModel> model(new QVInvestModel(std::move(service)));
    model->service_->setInvestModel(model);
    return model;
}

QVInvestModel::QVInvestModel(std::shared_ptr<BRQService> service) : service_(std::move(service)) {}

// Requests

void QVInvestModel::queryBannerList() {
    service_->queryBannerList();
    // lastRequest() is read straight after the send, so it must be that send's id, and no other
    // request may go in between. The same holds in every method below that keeps or returns a
    // request id.
    figureRequests_.sent(Figure::banners, service_->lastRequest());
}

void QVInvestModel::queryRecommendedList() {
    service_->queryRecommendedList();
    figureRequests_.sent(Figure::recommended, service_->lastRequest());
}

void QVInvestModel::queryInvestList(std::int64_t type) {
    // type is the paging flag for PagedIds (0 a first page, anything else the next page) and is
    // also sent to the server. The reply handler reads its type with the same meaning.
    investList_.request(type, [service = service_, type](std::int32_t page) {
        service->queryInvestList(page, kPageSize, type);
    });
}

void QVInvestModel::queryAttornList(std::int64_t type) {
    attornList_.request(type, [service = service_, type](std::int32_t page) {
        service->queryDebtList(page, kPageSize, type);
    });
}

std::uint64_t QVInvestModel::queryInvestDetail(std::int32_t loanId) {
    service_->queryLoanDetail(loanId);
    const std::uint64_t request = service_->lastRequest();
    loanDetailRequests_.sent(loanId, request);
    return request;
}

std::uint64_t QVInvestModel::queryAttornDetail(std::int32_t debtId) {
    service_->queryDebtDetail(debtId);
    const std::uint64_t request = service_->lastRequest();
    debtDetailRequests_.sent(debtId, request);
    return request;
}

void QVInvestModel::queryProjectInfo(std::int32_t loanId, std::int32_t type) {
    service_->queryProjectInstruction(loanId, type);
}

void QVInvestModel::queryInvestContract(std::int32_t loanId) { service_->queryContractTemplate(loanId); }

void QVInvestModel::queryInvestRecords(std::int32_t loanId, std::int64_t requestType) {
    const auto list = getInvestRecords(loanId);
    PageRequests& requests = recordRequests_[loanId];
    // A factory: it takes a page number and gives the nullary closure that PageRequests sends,
    // each closure owning the facade pointer.
    const auto send = [service = service_, loanId](std::int32_t page) {
        return [service, loanId, page] { service->queryInvestRecordList(page, kPageSize, loanId); };
    };
    // A next page needs a held list that reported more. The page follows from the records held: 20
    // records give 20 / 10 + 1 = 3, and 25 also give 3, since the division drops the remainder.
    if (requestType != 0) {
        if (!list || !list->hasMore) return;
        requests.sendNext(send(static_cast<std::int32_t>(list->records.size()) / kPageSize + 1));
        return;
    }
    if (list) list->reset(); // the screen shows an empty list until the first page comes
    requests.sendFirst(send(1));
}

std::uint64_t QVInvestModel::queryAvailableRedEnvelopeList(std::int32_t loanId, double amount) {
    const auto loan = getLoanInfo(loanId);
    // The red-envelope types of a held loan go with the query; a loan not held sends 0.
    const std::int64_t flag = loan ? loan->baseInfo()->redEnvelopeTypes : 0;
    service_->queryAvailableRedEnvelopeList(loanId, amount, flag);
    return service_->lastRequest();
}

std::uint64_t QVInvestModel::queryDebtAgreementInfo(std::int32_t debtId) {
    // The facade takes the debt id as text. The request id is noted because the reply names no
    // debt, and answerOf finds the debt through it.
    service_->queryDebtAgreementInfo(std::to_string(debtId));
    const std::uint64_t request = service_->lastRequest();
    agreementRequests_.sent(debtId, request);
    return request;
}

// What is held

std::shared_ptr<LoanDetail> QVInvestModel::getLoanInfo(std::int32_t loanId) const { return find(loanDict_, loanId); }

std::shared_ptr<DebtDetail> QVInvestModel::getDebtInfo(std::int32_t debtId) const { return find(debtDict_, debtId); }

std::shared_ptr<QVInvestRecordList> QVInvestModel::getInvestRecords(std::int32_t loanId) const {
    return find(investRecordDict_, loanId);
}

std::shared_ptr<DebtAgreementInfo> QVInvestModel::agreementInfo(std::int32_t debtId) const {
    return find(agreements_, debtId);
}

std::int64_t QVInvestModel::investCheck(std::int32_t loanId, std::int64_t investAmount) const {
    return service_->investCheck(getLoanInfo(loanId), investAmount);
}

std::int64_t QVInvestModel::attornCheck(std::int32_t debtId) const {
    return service_->attornCheck(getDebtInfo(debtId));
}

std::int64_t QVInvestModel::investCheck(const std::shared_ptr<LoanDetail>& loan, std::int64_t investAmount) const {
    return service_->investCheck(loan, investAmount);
}

std::int64_t QVInvestModel::attornCheck(const std::shared_ptr<DebtDetail>& debt) const {
    return service_->attornCheck(debt);
}

std::optional<std::string> QVInvestModel::queryInvestmentUrl(std::int32_t loanId,
                                                             const std::optional<std::string>& couponsId,
                                                             std::int64_t amount) {
    return service_->queryInvestmentUrl(loanId, couponsId, amount);
}

std::optional<std::string> QVInvestModel::queryAttornUrl(std::int32_t debtId) {
    return service_->queryDebtWebSite(debtId);
}

// Caching

// A list record of a loan whose detail is held turns it back into a listed
// record (with the older rate when the list gives none): the next opening
// asks for the detail again. The held entry is replaced, not changed, so a
// screen holding it sees no change.
void QVInvestModel::addLoanInfo(const std::shared_ptr<LoanInfo>& info) {
    auto detail = std::make_shared<LoanDetail>();
    detail->setBaseInfo(info);
    // When the detail is held, the entry is replaced by a list-only one, so the detail is no
    // longer held. Nothing of the older base info is carried over here except a missing rate.
    if (const auto older = getLoanInfo(info->loanId); older && older->hasDetail()) {
        // This writes into the incoming record itself, which the reply's list also holds: a list
        // rate of 0.0 over a held 8.5 becomes 8.5.
        if (info->salesRate == 0.0) info->salesRate = older->baseInfo()->salesRate;
        loanDict_[info->loanId] = std::move(detail);
        return;
    }
    // Otherwise the new record goes in through addLoanDetail, which takes in the held base info.
    addLoanDetail(detail);
}

void QVInvestModel::addLoanDetail(const std::shared_ptr<LoanDetail>& detail) {
    const std::int32_t id = detail->baseInfo()->loanId;
    // The new base info's merge is called with the held one, if any, before the entry is replaced;
    // merge decides which fields win.
    if (const auto older = getLoanInfo(id)) detail->baseInfo()->merge(older->baseInfo());
    loanDict_[id] = detail;
}

// A list record of a debt whose detail is held turns it back into a listed
// record, as for a loan.
void QVInvestModel::addDebtInfo(const std::shared_ptr<DebtInfo>& info) {
    auto detail = std::make_shared<DebtDetail>();
    detail->setBaseInfo(info);
    // Unlike a loan, no field of the held debt is carried over here.
    if (const auto older = getDebtInfo(info->debtId); older && older->hasDetail()) {
        debtDict_[info->debtId] = std::move(detail);
        return;
    }
    addDebtDetail(detail);
}

void QVInvestModel::addDebtDetail(const std::shared_ptr<DebtDetail>& detail) {
    const std::int32_t id = detail->baseInfo()->debtId;
    if (const auto older = getDebtInfo(id)) detail->baseInfo()->merge(older->baseInfo());
    debtDict_[id] = detail;
}

std::vector<std::int32_t> QVInvestModel::dropLoanIds(std::vector<std::int32_t>& ids,
                                                     const std::vector<std::int32_t>& otherList) {
    std::vector<std::int32_t> dropped;
    // Empties ids. An id also in otherList keeps its entry. An id whose detail is held is returned
    // for forgetUnlisted to check after the refill, and any other entry is erased now. For ids {1,
    // 2, 3}, otherList {2} and a detail held for 1 only: 3 is erased, {1} is returned and 2 is
    // kept.
    for (const std::int32_t id : ids) {
        if (std::find(otherList.begin(), otherList.end(), id) != otherList.end()) continue;
        const auto loan = getLoanInfo(id);
        if (loan && loan->hasDetail()) {
            dropped.push_back(id);
        } else {
            loanDict_.erase(id);
        }
    }
    ids.clear();
    return dropped;
}

void QVInvestModel::forgetUnlisted(const std::vector<std::int32_t>& loanIds) {
    // This must run after the lists are refilled: an id is erased only when neither the invest
    // list nor recommenedList_ names it.
    for (const std::int32_t id : loanIds)
        if (!investList_.names(id) && std::find(recommenedList_.begin(), recommenedList_.end(), id) ==
                                          recommenedList_.end())
            loanDict_.erase(id);
}

std::shared_ptr<ProductInfo> QVInvestModel::productInfoOf(std::int32_t loanId) {
    const auto loan = getLoanInfo(loanId);
    // A loan not held gets no product info, so documents for it are dropped. A held loan gets an
    // empty ProductInfo on first use.
    if (!loan) return nullptr;
    if (!loan->productInfo) loan->productInfo = std::make_shared<ProductInfo>();
    return loan->productInfo;
}

// Replies

void QVInvestModel::onQueryResultBannerList(const Result& result, const List<BannerInfo>& bannerList) {
    // A failed or dropped banner reply is logged and not announced, so listeners hear only of a
    // replaced list.
    if (!succeeded(result)) {
        figureRequests_.failed(service_->answeringRequest());
        QVLog::error("Query banner list failed, error:%d, message:%s", result ? result->result : 0,
                     result ? result->message : std::string());
        return;
    }
    if (!figureRequests_.take(Figure::banners, service_->answeringRequest())) {
        QVLog::warning("Banners asked before the latest ones taken, dropped");
        return;
    }
    // The list is replaced whole, and null entries are skipped.
    bannerList_.clear();
    for (const auto& banner : bannerList)
        if (banner) bannerList_.push_back(banner);
    service_->announce(Name::banner_list_updated, nullptr);
}

void QVInvestModel::onQueryResultRecommendedList(const Result& result, const List<LoanInfo>& recommendedList) {
    if (!succeeded(result)) {
        figureRequests_.failed(service_->answeringRequest());
    } else if (!figureRequests_.take(Figure::recommended, service_->answeringRequest())) {
        QVLog::warning("Recommended loans asked before the latest ones taken, dropped");
    } else {
        // Empties recommenedList_ first. Loans the invest list also names keep their entries, and
        // detailed ones are kept until the refill shows whether any list still names them.
        const auto detailed = dropLoanIds(recommenedList_, investList_.ids());
        for (const auto& info : recommendedList) {
            if (!info) continue;
            addLoanInfo(info);
            recommenedList_.push_back(info->loanId);
        }
        forgetUnlisted(detailed);
    }
    // Announced in every case, failed and dropped replies included.
    service_->announce(Name::recommended_list_result, result);
}

void QVInvestModel::onQueryResultInvestList(const Result& result, std::int32_t totalCount,
                                            const List<LoanInfo>& investList, std::int64_t type) {
    const bool success = succeeded(result);
    // answered() runs before success is checked, so every reply, a failure included, ends the
    // request on its way. Only a success that is not outdated is kept.
    if (investList_.answered(success, totalCount, investList.size()) && success) {
        std::vector<std::int32_t> detailed;
        // A first page (type 0) empties the held ids; loans the recommended list names keep their
        // entries.
        if (type == 0) detailed = dropLoanIds(investList_.ids(), recommenedList_);
        std::vector<std::int32_t> ids;
        for (const auto& info : investList) {
            if (!info) continue;
            addLoanInfo(info);
            ids.push_back(info->loanId);
        }
        // Ids already held are skipped, and a first page also restarts the page cursor.
        investList_.appendPage(ids, type == 0);
        forgetUnlisted(detailed);
    }
    service_->announce(Name::invest_list_result, result);
}

void QVInvestModel::onQueryResultAttornList(const Result& result, std::int32_t totalCount,
                                            const List<DebtInfo>& attornList, std::int64_t type) {
    const bool success = succeeded(result);
    if (attornList_.answered(success, totalCount, attornList.size()) && success) {
        // No other list names debts. A debt whose detail is held goes only
        // when the new first page no longer names it.
        std::vector<std::int32_t> detailed;
        // The same sorting as dropLoanIds, with no other list to consult.
        if (type == 0) {
            for (const std::int32_t id : attornList_.ids()) {
                const auto debt = getDebtInfo(id);
                if (debt && debt->hasDetail()) {
                    detailed.push_back(id);
                } else {
                    debtDict_.erase(id);
                }
            }
            attornList_.ids().clear();
        }
        std::vector<std::int32_t> ids;
        for (const auto& info : attornList) {
            if (!info) continue;
            addDebtInfo(info);
            ids.push_back(info->debtId);
        }
        attornList_.appendPage(ids, type == 0);
        for (const std::int32_t id : detailed)
            if (!attornList_.names(id)) debtDict_.erase(id);
    }
    service_->announce(Name::attorn_list_result, result);
}

// The record an answer is for: the one it carries, or the one its request
// was asked for. A success is not taken when the answer to a request for the
// record sent later has been taken already; a failure is never taken.
QVInvestModel::Answer QVInvestModel::answerOf(LatestRequests<std::int32_t>& requests,
                                              std::optional<std::int32_t> carried, bool success, const char* what) {
    const std::uint64_t request = service_->answeringRequest();
    // The id a reply carries wins; otherwise the record is looked up by the id of the request
    // being answered.
    const auto id = carried ? carried : requests.keyOf(request);
    if (!success) {
        requests.failed(request);
        return {id.value_or(kNoRecord), false};
    }
    // A success whose record is unknown reports taken with kNoRecord, so a caller must also check
    // the id, as the agreement handler does.
    if (!id) return {kNoRecord, true};
    const bool taken = requests.take(*id, request);
    if (!taken) QVLog::warning("An older %s of %d answered after a newer request, dropped", what, *id);
    return {*id, taken};
}

void QVInvestModel::onQueryResultLoanDetail(const Result& result, const std::shared_ptr<LoanDetail>& loanDetail) {
    // A success code with a null detail counts as a failure.
    const bool success = succeeded(result) && loanDetail;
    const auto answer = answerOf(loanDetailRequests_,
                                 success ? std::optional(loanDetail->baseInfo()->loanId) : std::nullopt, success,
                                 "loan detail");
    if (answer.taken) addLoanDetail(loanDetail);
    // The user info names the loan even on failure when the request's id was noted; otherwise it
    // is empty.
    service_->announce(Name::invest_detail_result, result, naming(Key::key_loanid, answer.id));
}

void QVInvestModel::onQueryResultDebtDetail(const Result& result, const std::shared_ptr<DebtDetail>& debtDetail) {
    const bool success = succeeded(result) && debtDetail;
    const auto answer = answerOf(debtDetailRequests_,
                                 success ? std::optional(debtDetail->baseInfo()->debtId) : std::nullopt, success,
                                 "debt detail");
    if (answer.taken) {
        // The debt's loan is asked for when it is not held with detail, and that request is noted
        // in loanDetailRequests_ like any other.
        const std::int32_t loanId = debtDetail->baseInfo()->loanInfo()->baseInfo()->loanId;
        const auto loan = getLoanInfo(loanId);
        if (!loan || !loan->hasDetail()) queryInvestDetail(loanId);
        addDebtDetail(debtDetail);
    }
    service_->announce(Name::attorn_detail_result, result, naming(Key::key_debtid, answer.id));
}

void QVInvestModel::onQueryResultInstruction(const Result& result, std::int32_t loanId,
                                             const std::optional<std::string>& instruction,
                                             const List<ProductFileInfo>& dataArr, std::int32_t type) {
    // A failure is announced without user info, so listeners cannot tell which loan it was for.
    if (!succeeded(result)) return service_->announce(Name::project_info_result, result);
    base::Dictionary userInfo{{std::string(Key::key_loanid), loanId},
                              {std::string(Key::key_instruction_type), type}};
    const auto product = productInfoOf(loanId);
    // An absent instruction gives empty text, which clears the stored field for types 1 to 4.
    const std::string text = instruction.value_or(std::string());
    // The document list of a held loan is replaced for every type, unknown ones included.
    if (product) {
        // The contract template carries no documents, so it empties the list.
        product->productFileArray.clear();
        for (const auto& file : dataArr)
            if (file) product->productFileArray.push_back(file);
    }
    switch (type) {
    case 1:
        if (product) product->riskDisclosure = text;
        break;
    case 2:
        if (product) product->disclaimer = text;
        break;
    case 3:
        if (product) product->tradingManual = text;
        break;
    case 4:
        if (product) product->projectInfo()->content = text;
        break;
    case kContractTemplateType:
        // Shown once, never stored.
        if (instruction) userInfo[std::string(Key::key_invest_contract_content)] = *instruction;
        break;
    default:
        // An unknown type is logged and still announced, with the loan and the type.
        QVLog::warning("Unexpected instruction type: %d", type);
        break;
    }
    service_->announce(Name::project_info_result, result, std::move(userInfo));
}

void QVInvestModel::onQueryResultProjectInfo(const Result& result, std::int32_t loanId,
                                             const std::shared_ptr<ProjectInfo>& projectInfo) {
    if (!succeeded(result)) return service_->announce(Name::project_info_result, result);
    // Announced as type 4, so listeners treat it like an instruction reply for the project info.
    if (const auto product = productInfoOf(loanId)) product->setProjectInfo(projectInfo);
    service_->announce(Name::project_info_result, result,
         {{std::string(Key::key_loanid), loanId}, {std::string(Key::key_instruction_type), 4}});
}

void QVInvestModel::onQueryResultRecordList(const Result& result, std::int32_t loanId,
                                            const List<InvestRecord>& recordList) {
    // A reply of an older generation (a first page was asked after it) is
    // announced but not kept.
    const bool current = recordRequests_[loanId].answered();
    // A failure is announced without the loan id.
    if (!succeeded(result)) return service_->announce(Name::invest_record_list, result);
    if (!current) return service_->announce(Name::invest_record_list, result, {{std::string(Key::key_loanid), loanId}});
    auto& list = investRecordDict_[loanId];
    if (!list) list = std::make_shared<QVInvestRecordList>(loanId);
    list->loanId = loanId;
    // A full page of 10 means there may be more; a page of 7 means the list is complete.
    list->hasMore = recordList.size() >= static_cast<std::size_t>(kPageSize);
    // Records are appended; a first page lands on the list that was emptied when it was asked for.
    list->addRecords(recordList);
    service_->announce(Name::invest_record_list, result, {{std::string(Key::key_loanid), loanId}});
}

void QVInvestModel::onQueryResultRedEnvelopeList(const Result& result, std::int32_t loanId, double amount,
                                                 const List<RedEnvelope>& redEnvelopeList) {
    if (!succeeded(result)) return service_->announce(Name::available_red_envelope, result);
    // The envelopes are not kept. They reach listeners only in this user info, together with the
    // loan and the amount.
    service_->announce(Name::available_red_envelope, result,
         {{std::string(Key::key_loanid), loanId},
          {std::string(Key::invest_amount), amount},
          {std::string(Key::red_envelop_list), base::Value(redEnvelopeList)}});
}

// The reply names no debt: the debt is the one its request was asked for.
void QVInvestModel::onQueryDebtAgreementResult(const Result& result,
                                               const std::shared_ptr<DebtAgreementInfo>& agreementInfo) {
    const bool success = succeeded(result) && agreementInfo;
    const auto answer = answerOf(agreementRequests_, std::nullopt, success, "debt agreement");
    // Kept only when the request's debt is known and the reply is taken; a failed or unmatched
    // reply leaves any held agreement as it was.
    if (answer.id != kNoRecord && answer.taken) agreements_[answer.id] = agreementInfo;
    service_->announce(Name::debtAgreement_Info, result, naming(Key::key_debtid, answer.id));
}
