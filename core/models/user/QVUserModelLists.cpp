// The user's own data: the five paged lists, the investments per status and
// the debts per category, the single records, and the user's actions on
// debts, points and messages.

#include "core/models/user/QVUserModel.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/GoodsInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/MessageInfo.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/RequestResultCode.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

namespace {

constexpr std::int32_t kPageSize = 12;
constexpr std::string_view kListsSourceFile = "QVUserModelLists.cpp";
// The debt categories that a sale or a withdrawal changes: transferable, and
// on sale.
constexpr std::int64_t kTransferableCategory = 1;
constexpr std::int64_t kOnSaleCategory = 6;
constexpr std::int32_t kMessageRead = 1;

// Per-status (per-category) lists: the records, then the end marker once
// the last page came. The marker counts as one entry of the list.
template <class Marked>
std::size_t entries(const Marked& list) {
    return list.records.size() + (list.endMarker ? 1 : 0);
}

// Asks a page of a per-status (per-category) list through `send`: a next
// page (requestType 1) while none of the list's requests is on its way, any
// other type the first page. No has-more test is made: the screens ask it
// first.
template <class Marked, class Send>
void requestMarked(Marked& list, std::int64_t requestType, Send send) {
    if (requestType != 1) return list.requests.sendFirst([send] { send(1); });
    const std::int32_t page = list.cursor.nextPage(entries(list));
    list.requests.sendNext([&] { send(page); });
}

// The id of an own investment and of an own debt, by which a page skips the
// records the list already holds.
std::int64_t idOf(const InvestInfo& invest) { return invest.investId; }
std::int64_t idOf(const DebtTradeInfo& debt) { return debt.debtInfo()->debtId; }

// Anything but a next page (requestType 1) asked page 1, so its reply
// replaces the records. The marker follows the last page: the list now holds
// the total, or the page was short. A reply of an older generation (a first
// page was asked after it, or the list was emptied) is dropped.
template <class Marked, class Records>
void applyMarkedPage(Marked& list, bool store, std::int32_t total, const Records& page, std::int64_t requestType) {
    if (!list.requests.answered() || !store) return;
    if (requestType != 1) {
        list.records.clear();
        list.endMarker.reset();
        list.cursor.firstPage();
    }
    using Record = typename Records::value_type::element_type;
    const std::function<std::int64_t(const Record&)> id = [](const Record& r) { return idOf(r); };
    const std::size_t added = appendNew(list.records, page, id);
    if (requestType == 1) list.cursor.nextPageAppended(added, page.size());
    if (static_cast<std::int64_t>(entries(list)) == total || page.size() < static_cast<std::size_t>(kPageSize))
        list.endMarker = QVNullObject{};
}

// Null while the list holds no record: an empty result holds the marker
// alone, and a record always comes with a later marker or a full page.
template <class Map>
const typename Map::mapped_type* withRecords(const Map& dict, std::int64_t key) {
    const auto it = dict.find(key);
    if (it == dict.end() || entries(it->second) < 2) return nullptr;
    return &it->second;
}

template <class Map>
bool hasMoreMarked(const Map& dict, std::int64_t key) {
    const auto it = dict.find(key);
    return it != dict.end() && entries(it->second) > 0 && !it->second.endMarker;
}

// Empties one list and starts its next generation: a reply on its way is
// dropped.
template <class Marked>
void emptyMarked(Marked& list) {
    list.records.clear();
    list.endMarker.reset();
    list.cursor.firstPage();
    list.requests.restart();
}

// Forgets every list but keeps those with a request on its way (emptied), so
// that their next pages stay held back until its reply comes.
template <class Map>
void forgetMarked(Map& dict) {
    for (auto it = dict.begin(); it != dict.end();) {
        if (it->second.requests.waiting()) {
            emptyMarked(it->second);
            ++it;
        } else {
            it = dict.erase(it);
        }
    }
}

// Requests whose replies do not name them go one at a time: the first of
// the queue is on its way, the others wait for its reply. `enqueue` answers
// whether the new one is to be sent now; `answered` takes the first off and
// answers the next to send.
template <class Item>
bool enqueue(std::vector<Item>& queue, Item item) {
    queue.push_back(item);
    return queue.size() == 1;
}

template <class Item>
std::optional<Item> answered(std::vector<Item>& queue) {
    if (!queue.empty()) queue.erase(queue.begin());
    if (queue.empty()) return std::nullopt;
    return queue.front();
}

// Keeps only the request on its way.
template <class Item>
void dropWaiting(std::vector<Item>& queue) {
    if (queue.size() > 1) queue.erase(queue.begin() + 1, queue.end());
}

} // namespace

// ---- Simple lists ----

void QVUserModel::queryMyFundsFlow(bool more, std::int32_t recordType, std::int32_t timeType) {
    // One list for every filter: its rows are of one record and time type.
    const std::int64_t filter =
        static_cast<std::int64_t>(recordType) * 0x100000000LL + static_cast<std::uint32_t>(timeType);
    fundsFlow_.request(
        more,
        [service = service_, recordType, timeType, more](std::int32_t page) {
            service->queryMyFundsFlow(page, kPageSize, recordType, timeType, more ? 1 : 0);
        },
        filter);
}

void QVUserModel::queryMyRedEnvelopeList(bool more, std::int64_t status) {
    // One list for both tabs: its rows are of one status.
    redEnvelopes_.request(
        more,
        [service = service_, status, more](std::int32_t page) {
            service->queryMyRedEnvelopeList(page, kPageSize, status, more ? 1 : 0);
        },
        status);
}

void QVUserModel::queryMyPointList(bool more) {
    points_.request(more, [service = service_, more](std::int32_t page) {
        service->queryMyPointList(page, kPageSize, more ? 1 : 0);
    });
}

void QVUserModel::queryProductList(bool more) {
    goods_.request(more, [service = service_, more](std::int32_t page) {
        service->queryProductList(page, kPageSize, more ? 1 : 0);
    });
}

void QVUserModel::queryMessageList(bool more) {
    messages_.request(more, [service = service_, more](std::int32_t page) {
        service->queryMessageList(page, kPageSize, more ? 1 : 0);
    });
}

std::int64_t QVUserModel::messageIdOf(const MessageInfo& message) { return message.messageId; }
std::int64_t QVUserModel::goodsIdOf(const GoodsInfo& goods) { return goods.goodId; }

const QVUserModel::List<FundsFlow>& QVUserModel::fundsFlowList() const { return fundsFlow_.records(); }
const QVUserModel::List<RedEnvelope>& QVUserModel::redEnvelopeList() const { return redEnvelopes_.records(); }
void QVUserModel::emptyMyPointList() { points_.clear(); }

const QVUserModel::List<PointRecord>& QVUserModel::myPointList() const { return points_.records(); }
const QVUserModel::List<GoodsInfo>& QVUserModel::pointShopList() const { return goods_.records(); }
const QVUserModel::List<MessageInfo>& QVUserModel::messageLise() const { return messages_.records(); }
std::int64_t QVUserModel::totalFundsFlow() const { return fundsFlow_.total(); }
std::int64_t QVUserModel::totalRedEnvelope() const { return redEnvelopes_.total(); }
std::int64_t QVUserModel::totalPointList() const { return points_.total(); }
std::int64_t QVUserModel::totalPointGoods() const { return goods_.total(); }
std::int64_t QVUserModel::totalMessage() const { return messages_.total(); }
bool QVUserModel::hasMoreFundsFlow() const { return fundsFlow_.hasMore(); }
bool QVUserModel::hasMoreRedEnvelope() const { return redEnvelopes_.hasMore(); }
bool QVUserModel::hasMorePointList() const { return points_.hasMore(); }
bool QVUserModel::hasMorePointGoods() const { return goods_.hasMore(); }
bool QVUserModel::hasMoreMessage() const { return messages_.hasMore(); }

// A successful reply is the data of the user who asked; once that user has
// logged out it belongs to nobody and is not kept. (The session layer
// already answers -6 to requests sent with a session before the logout; this
// also covers the commands that go without one.)
bool QVUserModel::keepsUserReply(const Result& result) const { return succeeded(result) && isLogin(); }

void QVUserModel::onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount,
                                           const List<FundsFlow>& list, std::int64_t requestType) {
    fundsFlow_.onReply(keepsUserReply(result), totalCount, list, requestType);
    service_->announce(Name::my_fundsflow_list, result);
}

void QVUserModel::onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                                 const List<RedEnvelope>& list, std::int64_t requestType) {
    redEnvelopes_.onReply(keepsUserReply(result), totalCount, list, requestType);
    service_->announce(Name::my_redenvelope_list, result);
}

void QVUserModel::onQueryMyPointListResult(const Result& result, std::int32_t totalCount,
                                           const List<PointRecord>& list, std::int64_t requestType) {
    points_.onReply(keepsUserReply(result), totalCount, list, requestType);
    service_->announce(Name::my_point_list, result);
}

void QVUserModel::onQueryProductListResult(const Result& result, std::int32_t totalCount,
                                           const List<GoodsInfo>& list, std::int64_t requestType) {
    goods_.onReply(keepsUserReply(result), totalCount, list, requestType);
    service_->announce(Name::my_product_list, result);
}

// The page was asked before the deletes and read marks made while it was on
// its way; it comes with them applied, so an older page never undoes them.
// A delete on its way is applied too: the server may answer a page before
// it has applied the delete.
void QVUserModel::onQueryMessageCountResult(const Result& result, std::int32_t totalCount,
                                            const List<MessageInfo>& list, std::int64_t requestType) {
    const auto deleting = [this](std::int32_t id) {
        return deletedDuringPage_.contains(id) ||
               std::find(deleteMessageIds_.begin(), deleteMessageIds_.end(), id) != deleteMessageIds_.end();
    };
    List<MessageInfo> page;
    page.reserve(list.size());
    for (const auto& message : list) {
        if (message && deleting(message->messageId)) {
            --totalCount;
            continue;
        }
        if (message && readDuringPage_.contains(message->messageId)) message->status = kMessageRead;
        page.push_back(message);
    }
    deletedDuringPage_.clear();
    readDuringPage_.clear();
    messages_.onReply(keepsUserReply(result), totalCount, page, requestType);
    service_->announce(Name::message_list, result);
}

// ---- Investments per status, debts per category ----

void QVUserModel::queryMyInvestList(std::int64_t status, std::int64_t requestType) {
    requestMarked(myInvestDict_[status], requestType, [service = service_, status, requestType](std::int32_t page) {
        service->queryMyInvestList(page, kPageSize, status, requestType);
    });
}

void QVUserModel::queryMyAttornList(std::int64_t category, std::int64_t requestType) {
    requestMarked(myAttornDict_[category], requestType,
                  [service = service_, category, requestType](std::int32_t page) {
                      service->queryMyDebt(page, kPageSize, static_cast<std::uint64_t>(category), requestType);
                  });
}

void QVUserModel::onQueryResultInvestList(const Result& result, std::int64_t status, std::int32_t totalCount,
                                          const List<InvestInfo>& investList, std::int64_t type) {
    applyMarkedPage(myInvestDict_[status], keepsUserReply(result), totalCount, investList, type);
    service_->announce(Name::my_invest_list, result, {{std::string(Key::my_invest_status), status}});
}

void QVUserModel::onQueryResultAttronList(const Result& result, std::uint64_t flag, std::int32_t totalCount,
                                          const List<DebtTradeInfo>& attronList, std::int64_t type) {
    const auto category = static_cast<std::int64_t>(flag);
    applyMarkedPage(myAttornDict_[category], keepsUserReply(result), totalCount, attronList, type);
    service_->announce(Name::my_attorn_list, result, {{std::string(Key::my_attorn_category), category}});
}

std::optional<QVUserModel::List<InvestInfo>> QVUserModel::getMyInvestList(std::int64_t status) const {
    if (const auto* list = withRecords(myInvestDict_, status)) return list->records;
    return std::nullopt;
}

std::optional<QVUserModel::List<DebtTradeInfo>> QVUserModel::getMyAttornList(std::int64_t category) const {
    if (const auto* list = withRecords(myAttornDict_, category)) return list->records;
    return std::nullopt;
}

bool QVUserModel::hasMoreInvestData(std::int64_t status) const { return hasMoreMarked(myInvestDict_, status); }

bool QVUserModel::hasMoreAttornData(std::int64_t category) const { return hasMoreMarked(myAttornDict_, category); }

std::shared_ptr<DebtTradeInfo> QVUserModel::getCanTransferDebt(std::int32_t debtId) const {
    const auto* list = withRecords(myAttornDict_, kTransferableCategory);
    if (!list) return nullptr;
    for (const auto& debt : list->records)
        if (debt && debt->debtInfo()->debtId == debtId) return debt;
    return nullptr;
}

// ---- Debt sale and withdrawal ----

std::uint64_t QVUserModel::sellDebt(std::int32_t debtId, double discount) {
    service_->sellDebt(debtId, discount);
    return service_->lastRequest();
}

std::uint64_t QVUserModel::undoDebtSell(std::int32_t debtId) {
    service_->undoDebtSell(debtId);
    return service_->lastRequest();
}

// A debt moved between "transferable" and "on sale": both lists are emptied
// (they stay in place) so that the screens load them again; a page of either
// that is on its way is dropped.
void QVUserModel::onTransferResult(const Result& result, std::int32_t debtId) {
    if (succeeded(result)) emptyTransferCategories();
    service_->announce(Name::debt_transfer_result, result, {{std::string(Key::key_debtid), debtId}});
}

void QVUserModel::onTransferUndoResult(const Result& result, std::int32_t detbId) {
    if (succeeded(result)) emptyTransferCategories();
    service_->announce(Name::debt_transfer_undo_result, result, {{std::string(Key::key_debtid), detbId}});
}

void QVUserModel::emptyTransferCategories() {
    for (const auto category : {kTransferableCategory, kOnSaleCategory}) {
        const auto it = myAttornDict_.find(category);
        if (it != myAttornDict_.end()) emptyMarked(it->second);
    }
}

// ---- Single records ----

void QVUserModel::querySystemConfig() {
    service_->querySystemConfig();
    askedFigure(Figure::systemConfigs);
}
void QVUserModel::queryMyPoints() {
    service_->queryMyPoints();
    askedFigure(Figure::points);
}

void QVUserModel::queryUnreadMessageCount() {
    service_->queryUnreadMessageCount();
    askedFigure(Figure::unreadMessages);
}

std::uint64_t QVUserModel::queryInvitedFriendList() {
    service_->queryInvitedFriendList();
    askedFigure(Figure::invitedFriends);
    return service_->lastRequest();
}

void QVUserModel::queryShareInviteCode() {
    if (enqueue(inviteCodeTypes_, kInvitationCode)) service_->queryInviteCode(kInvitationCode);
}

void QVUserModel::queryShareInvestCode() {
    if (enqueue(inviteCodeTypes_, kInvestShareCode)) service_->queryInviteCode(kInvestShareCode);
}

std::shared_ptr<UserPoint> QVUserModel::userPoint() const { return userPoint_; }
std::shared_ptr<InviteInfo> QVUserModel::inviteFriendsInfo() const { return inviteFriendsInfo_; }
std::shared_ptr<InviteCode> QVUserModel::inviteCode() const { return inviteCode_; }
std::shared_ptr<SystemConfigs> QVUserModel::sysConfigs() const { return sysConfigs_; }
std::int64_t QVUserModel::unreadMessageCount() const { return unreadMessageCount_; }

// The transfer settings are the platform's, not the user's: a late reply is
// kept whoever is logged in.
void QVUserModel::onQueryResultSysConfigs(const Result& result, const std::shared_ptr<SystemConfigs>& sysConfigs) {
    if (succeeded(result) && takesAnswer(Figure::systemConfigs)) sysConfigs_ = sysConfigs;
    service_->announce(Name::system_configs_result, result);
}

void QVUserModel::onQueryMyPointResult(const Result& result, const std::shared_ptr<UserPoint>& info) {
    if (keepsUserReply(result) && takesAnswer(Figure::points)) userPoint_ = info;
    service_->announce(Name::my_points, result);
}

void QVUserModel::onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) {
    if (keepsUserReply(result) && takesAnswer(Figure::invitedFriends)) inviteFriendsInfo_ = info;
    service_->announce(Name::invite_friend, result);
}

// The invitation and the investment share text share one field and one
// notice. The share of an investment is asked without a login and is
// nobody's own, so it is kept also while logged out; the invitation is the
// user's. The reply does not tell which was asked, so they are asked one at a
// time.
void QVUserModel::onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) {
    const std::int64_t type = inviteCodeTypes_.empty() ? kInvitationCode : inviteCodeTypes_.front();
    if (succeeded(result) && (isLogin() || type == kInvestShareCode)) inviteCode_ = code;
    if (const auto next = answered(inviteCodeTypes_)) service_->queryInviteCode(*next);
    service_->announce(Name::invite_code, result, {{std::string(Key::invite_code_type), type}});
}

void QVUserModel::onQueryUnReadMessageCount(const Result& result, std::int32_t count) {
    if (keepsUserReply(result) && takesAnswer(Figure::unreadMessages)) unreadMessageCount_ = count;
    service_->announce(Name::message_count, result);
}

// ---- Points and messages ----

std::uint64_t QVUserModel::exchange(std::int32_t goodsId) {
    service_->exchange(goodsId);
    return service_->lastRequest();
}

void QVUserModel::onExchangeResult(const Result& result) {
    if (!succeeded(result))
        logFailure("Exchange goods failed, error:%d, message:%s", result, kListsSourceFile, __LINE__);
    service_->announce(Name::my_product_exchange, result);
}

void QVUserModel::sendReadMessageId(std::int32_t messageId) {
    if (enqueue(readMessageIds_, messageId)) service_->sendReadMessageId(messageId);
}

// A message counts as read once the server has taken it so. The reply does
// not name the message, so the ids are sent one at a time.
void QVUserModel::onSendReadMessageId(const Result& result) {
    std::optional<std::int32_t> messageId;
    if (!readMessageIds_.empty()) messageId = readMessageIds_.front();
    if (const auto next = answered(readMessageIds_)) service_->sendReadMessageId(*next);
    if (!succeeded(result)) {
        logFailure("Send read message id failed, error:%d, message:%s", result, kListsSourceFile, __LINE__);
    } else if (messageId) {
        for (const auto& message : messages_.records())
            if (message && message->messageId == *messageId) message->status = kMessageRead;
        if (messages_.waiting()) readDuringPage_.insert(*messageId);
    }
    service_->announce(Name::message_read, result);
}

// The message leaves the list at once; an index outside the list does
// nothing.
void QVUserModel::messageDelete(std::int64_t index) {
    if (index < 0) return;
    const auto message = messages_.at(static_cast<std::size_t>(index));
    if (!message) return;
    const std::int32_t messageId = message->messageId;
    messages_.removeAt(static_cast<std::size_t>(index));
    if (messages_.waiting()) deletedDuringPage_.insert(messageId);
    sendDeleteMessage(messageId);
}

// The reply does not name the message, so the ids are sent one at a time.
void QVUserModel::sendDeleteMessage(std::int32_t messageId) {
    if (enqueue(deleteMessageIds_, messageId)) service_->sendDeleteMessage(messageId);
}

// A taken delete removes the message from the held list, whatever page came
// in between. A refused one brings the message back: the first page of
// messages is asked again. The screen hears of the refusal through
// `message_list` (the notice it already watches for the list it shows), with
// the failed result of the delete; the first page then comes with its own
// `message_list`. A taken delete posts `message_list` only when it removed
// the message again.
void QVUserModel::onDeleteMessage(const Result& result) {
    std::optional<std::int32_t> messageId;
    if (!deleteMessageIds_.empty()) messageId = deleteMessageIds_.front();
    if (const auto next = answered(deleteMessageIds_)) service_->sendDeleteMessage(*next);
    if (succeeded(result)) {
        if (!messageId) return;
        if (messages_.waiting()) deletedDuringPage_.insert(*messageId);
        const auto& held = messages_.records();
        for (std::size_t index = 0; index < held.size(); ++index) {
            if (held[index] && held[index]->messageId == *messageId) {
                // Back in the list since: the screen shows the list again.
                messages_.removeAt(index);
                service_->announce(Name::message_list, result);
                break;
            }
        }
        return;
    }
    if (messageId) deletedDuringPage_.erase(*messageId);
    logFailure("Send delete message id failed, error:%d, message:%s", result, kListsSourceFile, __LINE__);
    messageDeleteRefused_ = true;
    service_->announce(Name::message_list, result);
    messageDeleteRefused_ = false;
    if (isLogin()) queryMessageList(false);
}

// ---- Logout ----

// Every list starts its next generation: a page on its way is dropped when
// its reply comes (and holds back the list's next pages until then). Of the
// reads and share texts, the one on its way stays to pair with its reply;
// those still waiting to go are dropped.
void QVUserModel::clearOwnData() {
    fundsFlow_.clear();
    redEnvelopes_.clear();
    points_.clear();
    goods_.clear();
    messages_.clear();
    forgetMarked(myInvestDict_);
    forgetMarked(myAttornDict_);
    userPoint_.reset();
    inviteFriendsInfo_.reset();
    inviteCode_.reset();
    sysConfigs_.reset();
    unreadMessageCount_ = 0;
    dropWaiting(readMessageIds_);
    dropWaiting(inviteCodeTypes_);
    dropWaiting(deleteMessageIds_);
    deletedDuringPage_.clear();
    readDuringPage_.clear();
}
