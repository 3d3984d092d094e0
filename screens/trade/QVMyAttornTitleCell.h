#pragma once

#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Label;
}

// The column titles above the transfer records and the bought debts.
class QVMyAttornTitleCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_title";
    static constexpr double rowHeight = 35;

    explicit QVMyAttornTitleCell(std::string identifier = reuseIdentifier);

    std::int64_t category() const { return category_; }
    // 8 (bought): title and buying time, price; any other: title and
    // application time, price and status.
    void setCategory(std::int64_t category);

    const std::shared_ptr<ui::Label>& lbLeft() const { return lbLeft_; }
    const std::shared_ptr<ui::Label>& lbRight() const { return lbRight_; }

    void layoutSubviews() override;

private:
    std::int64_t category_ = 0;
    std::shared_ptr<ui::Label> lbLeft_, lbRight_;
};
