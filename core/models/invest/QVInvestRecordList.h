#pragma once

#include "core/models/records/InvestRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// The investment records of one loan received since its last first page, as
// the product detail pages through them (10 a page).
class QVInvestRecordList {
public:
    explicit QVInvestRecordList(std::int32_t loanId = 0) : loanId(loanId) {}

    std::int32_t loanId = 0;
    std::vector<std::shared_ptr<InvestRecord>> records;
    bool hasMore = false; // the last page was full

    void reset() { records.clear(); }
    void addRecords(const std::vector<std::shared_ptr<InvestRecord>>& page);
};
