#pragma once

#include "core/models/records/LoanInfo.h"
#include "core/models/records/ProductInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The detail of one loan; the investment model keeps one for every loan it
// knows, also for list loans whose detail has not been read yet.
class LoanDetail : public base::Object {
public:
    LoanDetail();

    // The loan's list data; never null.
    const std::shared_ptr<LoanInfo>& baseInfo() const { return baseInfo_; }
    // Null puts a fresh empty record in its place.
    void setBaseInfo(std::shared_ptr<LoanInfo> info);

    std::int32_t borrowId = 0; // above 0 only once a detail reply was stored
    double totalAmount = 0.0;
    std::string safeType;
    std::string repayType;
    std::string repayNumber;
    std::string monthlyAmount;
    std::string prepayment;
    double subjectAmount = 0.0; // amount still open for investment
    std::int64_t increaseAmount = 0;
    double maxInvestLimit = 0.0; // highest amount of one investment; 0: none
    std::string countdownName;
    std::int64_t countdownNumber = 0; // milliseconds, as received
    std::string interestBeginTime;
    std::string interestEndTime;
    std::string raiseBeginTime;
    std::string raiseEndTime;
    double deadline = 0.0; // end of the countdown, seconds since 1970
    std::shared_ptr<ProductInfo> productInfo; // null until the investment model makes it
    double rate = 0.0;
    std::string use;
    std::string debtCloseDays;
    std::string contractName;

    bool hasDetail() const { return borrowId > 0; }

    std::int64_t totalAmountCents() const;
    std::int64_t subjectAmountCents() const;
    std::int64_t maxInvestLimitCents() const;

    // When `other` is a record of the same loan, takes over its `repayType`
    // and merges the base records; does nothing otherwise.
    void merge(const std::shared_ptr<const LoanDetail>& other);

private:
    std::shared_ptr<LoanInfo> baseInfo_;
};
