#pragma once

#include <cstdint>

// Hears which filter of the funds-flow bar was tapped: 100 the record type,
// 200 the period.
class QVFundsFlowHeaderViewDelegate {
public:
    virtual ~QVFundsFlowHeaderViewDelegate() = default;
    virtual void qv_fundsFlowHeaderViewDidSeletedType(std::int64_t type) { (void)type; }
};
