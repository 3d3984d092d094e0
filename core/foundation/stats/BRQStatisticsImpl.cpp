/*
 * The statistics singleton: it fills app-information records from the device and time helpers and
 * stamps event records with the session id, user id and send time before passing each to the
 * protocol. Both send paths return without effect while no protocol is set.
 */
#include "core/foundation/stats/BRQStatisticsImpl.h"

#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/stats/IBRQStatisticsProtocol.h"
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"

BRQStatisticsImpl& BRQStatisticsImpl::getInstance() {
    // A function-local static, so the object and its session id are made on the first getInstance
    // call and its millisecond part is the time of that call.
    static BRQStatisticsImpl instance;
    return instance;
}

BRQStatisticsImpl::BRQStatisticsImpl()
    : sessionID_(QVDeviceUtils::getUUID() + "#" + std::to_string(TimeUtils::currentTimeMillis())) {}

void BRQStatisticsImpl::sendAppInfo() {
    if (!protocol_) return;
    auto info = std::make_shared<QVStatsAppInfo>();
    info->sessId = sessionID_;
    info->uuid = QVDeviceUtils::getUUID();
    info->model = QVDeviceUtils::currentMachineName();
    info->osVer = QVDeviceUtils::systemVersion();
    info->root = QVDeviceUtils::isRoot();
    info->appVer = QVDeviceUtils::appVersion();
    info->timestamp = TimeUtils::currentTimeMillis();
    info->netType = QVDeviceUtils::currentNetwork();
    info->opType = QVDeviceUtils::currentOperator();
    protocol_->sendAppInfo(info);
}

void BRQStatisticsImpl::sendEvent(const std::shared_ptr<QVStatsEvent>& event) {
    if (!protocol_ || !event) return;
    // Overwrites any session, user or time value already in the event; before a login the user id
    // is the empty text.
    event->sessId = sessionID_;
    event->userId = userID();
    event->timestamp = TimeUtils::currentTimeMillis();
    protocol_->sendStatsEvent(event);
}
