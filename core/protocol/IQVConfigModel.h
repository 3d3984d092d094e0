#pragma once

#include "core/protocol/ProtocolRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

// The replies that the service facade routes to the configuration model (on
// the main queue, the result first).
class IQVConfigModel {
public:
    using Result = std::shared_ptr<RequestResult>;

    virtual ~IQVConfigModel() = default;

    virtual void onQueryNoticeList(const Result& result, std::int32_t totalCount,
                                   const std::vector<std::shared_ptr<NoticeInfo>>& list,
                                   std::int64_t requestType, std::int32_t type) = 0;
    // Successful replies only.
    virtual void onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) = 0;
    virtual void onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) = 0;
};
