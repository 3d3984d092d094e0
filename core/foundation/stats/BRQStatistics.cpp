/*
 * Static front of the usage statistics: each call forwards to the single BRQStatisticsImpl, which
 * holds the sender, the session id and the user id. initialize must run before anything goes out,
 * since the implementation drops records while it has no sender. sendEvent builds the event record
 * here and leaves stamping and sending to the implementation.
 */
#include "core/foundation/stats/BRQStatistics.h"

#include "core/foundation/stats/BRQStatisticsImpl.h"
#include "core/foundation/stats/IBRQStatisticsProtocol.h"
#include "core/foundation/stats/QVStatsEvent.h"

void BRQStatistics::initialize(std::shared_ptr<IBRQStatisticsProtocol> sender) {
    BRQStatisticsImpl::getInstance().setProtocol(std::move(sender));
}

void BRQStatistics::setUserID(std::optional<std::string> userID) {
    BRQStatisticsImpl::getInstance().setUserID(std::move(userID));
}

void BRQStatistics::sendAppInfo() { BRQStatisticsImpl::getInstance().sendAppInfo(); }

void BRQStatistics::networkStatusChanged(std::int64_t status) {
    if (status == 1 || status == 2) sendAppInfo();
}

void BRQStatistics::sendEvent(std::int32_t event, std::int32_t page, std::int32_t control,
                              std::optional<nlohmann::json> params) {
    auto record = std::make_shared<QVStatsEvent>();
    record->eventId = event;
    record->pageId = page;
    record->controlId = control;
    // A JSON null counts as no params, so the record then carries no "param" key.
    if (params && !params->is_null()) record->param = std::move(params);
    BRQStatisticsImpl::getInstance().sendEvent(record);
}

void BRQStatistics::sendEvent(const QVStatsAction& action, std::optional<nlohmann::json> params) {
    // The action overload always sends the event id kUserAction, 4.
    sendEvent(QVStatsEvent::kUserAction, action.page, action.control, std::move(params));
}
