#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// One field of a loan's project details ("cell_proj_detail", 44 points
// high): the field's name on the left, its value on the right. Types 0 to
// 9: rate, term, repayment, financing amount, minimum, value date, cease
// date, repayment dates, raising period, transfer period.
class QVProjectDetailCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_proj_detail";
    static constexpr double rowHeight = 44;
    static constexpr std::int64_t fieldCount = 10;

    QVProjectDetailCell();

    std::int64_t type() const { return type_; }
    // A type outside 0-9 is logged and changes nothing.
    void setType(std::int64_t type);
    // Null leaves the value as it was.
    void updateProjectDetail(const std::shared_ptr<LoanDetail>& detail);

    const std::shared_ptr<ui::Label>& lbTypeName() const { return lbTypeName_; }
    const std::shared_ptr<ui::Label>& lbValue() const { return lbValue_; }

    void layoutSubviews() override;

private:
    std::int64_t type_ = 0;
    std::shared_ptr<ui::Label> lbTypeName_;
    std::shared_ptr<ui::Label> lbValue_;
};
