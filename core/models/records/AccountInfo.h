#pragma once

#include "core/models/records/AssetInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The logged-in user's account.
class AccountInfo : public base::Object {
public:
    AccountInfo();

    // Never null.
    const std::shared_ptr<AssetInfo>& assetInfo() const { return assetInfo_; }
    // Null puts a fresh empty record in its place.
    void setAssetInfo(std::shared_ptr<AssetInfo> info);

    std::int32_t uId = 0;
    std::string userName;
    std::string realName;
    std::string phoneNumber;
    std::string identityNumber;
    std::int32_t role = 0;
    std::int32_t investCount = 0;
    std::string website;
    std::int32_t authenticateStatus = 0; // 1 authenticated, 0 not, 2 under review
    std::int32_t bindStatus = 0;         // bank card binding state as sent
    std::string payName;
    std::string payStatus;
    std::string moldId;
    std::int64_t maxCash = 0; // highest withdrawal amount
    std::int64_t minCash = 0; // lowest withdrawal amount
    std::int32_t canCashCount = 0; // withdrawals still allowed
    std::string cardId;
    std::string bankId;
    std::string bankName;

private:
    std::shared_ptr<AssetInfo> assetInfo_;
};
