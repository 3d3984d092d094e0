#pragma once

#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Label;
}

// One field of the transfer detail: its name on the left, its value on the
// right. The type picks the name (0-4 and 11 the debt's fields, 5-11 its
// loan's).
class QVAttornDetailCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_attorn_filed";
    static constexpr double rowHeight = 44;

    explicit QVAttornDetailCell(std::string identifier = reuseIdentifier);

    std::int64_t type() const { return type_; }
    // Sets the name; a type outside 0-11 is logged and leaves it empty.
    void setType(std::int64_t type);

    const std::shared_ptr<ui::Label>& lbKey() const { return lbKey_; }
    const std::shared_ptr<ui::Label>& lbValue() const { return lbValue_; }

    void layoutSubviews() override;

private:
    std::int64_t type_ = -1;
    std::shared_ptr<ui::Label> lbKey_;
    std::shared_ptr<ui::Label> lbValue_;
};
