#include "core/models/user/QVUserModel.h"

#include "core/protocol/BRQService.h"

// Placeholders until this half is written.
void QVUserModel::clearOwnData() {}
void QVUserModel::queryMyFundsFlow(bool more, std::int32_t recordType, std::int32_t timeType) {}
void QVUserModel::queryMyRedEnvelopeList(bool more, std::int64_t status) {}
void QVUserModel::queryMyPointList(bool more) {}
void QVUserModel::queryProductList(bool more) {}
void QVUserModel::queryMessageList(bool more) {}
const QVUserModel::List<FundsFlow>& QVUserModel::fundsFlowList() const { static const List<FundsFlow> empty; return empty; }
const QVUserModel::List<RedEnvelope>& QVUserModel::redEnvelopeList() const { static const List<RedEnvelope> empty; return empty; }
const QVUserModel::List<PointRecord>& QVUserModel::myPointList() const { static const List<PointRecord> empty; return empty; }
const QVUserModel::List<GoodsInfo>& QVUserModel::pointShopList() const { static const List<GoodsInfo> empty; return empty; }
const QVUserModel::List<MessageInfo>& QVUserModel::messageLise() const { static const List<MessageInfo> empty; return empty; }
std::int64_t QVUserModel::totalFundsFlow() const { return {}; }
std::int64_t QVUserModel::totalRedEnvelope() const { return {}; }
std::int64_t QVUserModel::totalPointList() const { return {}; }
std::int64_t QVUserModel::totalPointGoods() const { return {}; }
std::int64_t QVUserModel::totalMessage() const { return {}; }
bool QVUserModel::hasMoreFundsFlow() const { return {}; }
bool QVUserModel::hasMoreRedEnvelope() const { return {}; }
bool QVUserModel::hasMorePointList() const { return {}; }
bool QVUserModel::hasMorePointGoods() const { return {}; }
bool QVUserModel::hasMoreMessage() const { return {}; }
void QVUserModel::queryMyInvestList(std::int64_t status, std::int64_t requestType) {}
void QVUserModel::queryMyAttornList(std::int64_t category, std::int64_t requestType) {}
std::optional<QVUserModel::List<InvestInfo>> QVUserModel::getMyInvestList(std::int64_t status) const { return {}; }
std::optional<QVUserModel::List<DebtTradeInfo>> QVUserModel::getMyAttornList(std::int64_t category) const { return {}; }
bool QVUserModel::hasMoreInvestData(std::int64_t status) const { return {}; }
bool QVUserModel::hasMoreAttornData(std::int64_t category) const { return {}; }
std::shared_ptr<DebtTradeInfo> QVUserModel::getCanTransferDebt(std::int32_t debtId) const { return {}; }
void QVUserModel::sellDebt(std::int32_t debtId, double discount) {}
void QVUserModel::undoDebtSell(std::int32_t debtId) {}
void QVUserModel::querySystemConfig() {}
void QVUserModel::queryMyPoints() {}
void QVUserModel::exchange(std::int32_t goodsId) {}
void QVUserModel::queryUnreadMessageCount() {}
void QVUserModel::sendReadMessageId(std::int32_t messageId) {}
void QVUserModel::messageDelete(std::int64_t index) {}
void QVUserModel::sendDeleteMessage(std::int32_t messageId) {}
void QVUserModel::queryInvitedFriendList() {}
void QVUserModel::queryShareInviteCode() {}
void QVUserModel::queryShareInvestCode() {}
std::shared_ptr<UserPoint> QVUserModel::userPoint() const { return {}; }
std::shared_ptr<InviteInfo> QVUserModel::inviteFriendsInfo() const { return {}; }
std::shared_ptr<InviteCode> QVUserModel::inviteCode() const { return {}; }
std::shared_ptr<SystemConfigs> QVUserModel::sysConfigs() const { return {}; }
std::int64_t QVUserModel::unreadMessageCount() const { return {}; }
void QVUserModel::onQueryResultInvestList(const Result& result, std::int64_t status, std::int32_t totalCount, const List<InvestInfo>& investList, std::int64_t type) {}
void QVUserModel::onQueryResultAttronList(const Result& result, std::uint64_t flag, std::int32_t totalCount, const List<DebtTradeInfo>& attronList, std::int64_t type) {}
void QVUserModel::onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount, const List<FundsFlow>& list, std::int64_t requestType) {}
void QVUserModel::onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount, const List<RedEnvelope>& list, std::int64_t requestType) {}
void QVUserModel::onQueryMyPointListResult(const Result& result, std::int32_t totalCount, const List<PointRecord>& list, std::int64_t requestType) {}
void QVUserModel::onQueryProductListResult(const Result& result, std::int32_t totalCount, const List<GoodsInfo>& list, std::int64_t requestType) {}
void QVUserModel::onQueryMessageCountResult(const Result& result, std::int32_t totalCount, const List<MessageInfo>& list, std::int64_t requestType) {}
void QVUserModel::onQueryMyPointResult(const Result& result, const std::shared_ptr<UserPoint>& info) {}
void QVUserModel::onQueryResultSysConfigs(const Result& result, const std::shared_ptr<SystemConfigs>& sysConfigs) {}
void QVUserModel::onQueryUnReadMessageCount(const Result& result, std::int32_t count) {}
void QVUserModel::onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) {}
void QVUserModel::onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) {}
void QVUserModel::onExchangeResult(const Result& result) {}
void QVUserModel::onSendReadMessageId(const Result& result) {}
void QVUserModel::onDeleteMessage(const Result& result) {}
void QVUserModel::onTransferResult(const Result& result, std::int32_t debtId) {}
void QVUserModel::onTransferUndoResult(const Result& result, std::int32_t detbId) {}
