#pragma once

#include "core/models/records/DebtInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The detail of a market debt; the investment model keeps one for every
// market debt it knows.
class DebtDetail : public base::Object {
public:
    DebtDetail();

    // Never null.
    const std::shared_ptr<DebtInfo>& baseInfo() const { return baseInfo_; }
    // Null puts a fresh empty record in its place.
    void setBaseInfo(std::shared_ptr<DebtInfo> info);

    double payAmount = 0.0; // price to pay, in yuan
    double expectedRate = 0.0;
    double expectedEarning = 0.0;
    std::string investType;
    std::string releaseDate;
    std::string repayDate;
    std::int64_t subscribeLeftTime = 0; // milliseconds, as received
    std::int64_t deadline = 0;          // end of buying, whole seconds since 1970
    std::int32_t investorUserId = 0;    // the seller

    std::int64_t payAmountCents() const;
    // A detail reply sets the price; a price that rounds to no cent counts as none.
    bool hasDetail() const { return payAmountCents() > 0; }

private:
    std::shared_ptr<DebtInfo> baseInfo_;
};
