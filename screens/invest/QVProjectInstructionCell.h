#pragma once

#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One instruction text of a loan in the product detail
// ("cell_proj_instruction", 50 points high): 1 the risk warning, 2 the
// disclaimer, 3 the trading manual.
class QVProjectInstructionCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_proj_instruction";
    static constexpr double rowHeight = 50;

    QVProjectInstructionCell();

    // The text key of an instruction type, or null for another type.
    static const char* titleKey(std::int64_t type);

    std::int64_t type() const { return type_; }
    // Another type is logged and leaves the label as it was.
    void setType(std::int64_t type);

    const std::shared_ptr<ui::Label>& lbName() const { return lbName_; }

    void layoutSubviews() override;

private:
    std::int64_t type_ = 0;
    std::shared_ptr<ui::Label> lbName_;
    std::shared_ptr<ui::ImageView> arrow_;
};
