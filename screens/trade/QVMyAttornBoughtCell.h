/*
 * Declares the purchases tab's row: the list screen registers it under reuseIdentifier, gives it
 * rowHeight and passes each row's trade info to setAttornInfo.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}
class DebtTradeInfo;

// A debt the user bought from another investor.
class QVMyAttornBoughtCell : public ui::TableViewCell {
public:
    // The name the list screen registers and dequeues this cell under.
    static constexpr const char* reuseIdentifier = "cell_bought";
    // The height the list screen gives every purchase row; the date label ends at 58.
    static constexpr double rowHeight = 70;

    explicit QVMyAttornBoughtCell(std::string identifier = reuseIdentifier);

    void setAttornInfo(std::shared_ptr<DebtTradeInfo> info);
    const std::shared_ptr<DebtTradeInfo>& attornInfo() const { return attornInfo_; }

    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }
    const std::shared_ptr<ui::Label>& lbDate() const { return lbDate_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<DebtTradeInfo> attornInfo_;
    std::shared_ptr<ui::Label> lbTitle_, lbAmount_, lbDate_;
};
