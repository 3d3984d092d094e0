/*
 * Appends a page of a loan's investment records, skipping null entries.
 */
#include "core/models/invest/QVInvestRecordList.h"

void QVInvestRecordList::addRecords(const std::vector<std::shared_ptr<InvestRecord>>& page) {
    for (const auto& record : page)
        if (record) records.push_back(record);
}
