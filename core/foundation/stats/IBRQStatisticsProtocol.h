#pragma once

#include <memory>

class QVStatsAppInfo;
class QVStatsEvent;

// The sender of the usage records: each record goes out at once as one
// command; nothing is stored or retried.
class IBRQStatisticsProtocol {
public:
    virtual ~IBRQStatisticsProtocol() = default;

    virtual void sendAppInfo(const std::shared_ptr<QVStatsAppInfo>& info) = 0;
    virtual void sendStatsEvent(const std::shared_ptr<QVStatsEvent>& event) = 0;
};
