#pragma once

#include "core/models/records/InvestRecord.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Label;
class TableView;
} // namespace ui

// One investment in a loan ("cell_invest_record", 62 points high): the
// investor's name with all but its first and last character hidden, the
// time and the amount. The same layout with the three captions is the
// records' title row ("cell_record_title").
class QVInvestRecordCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_invest_record";
    static constexpr const char* titleIdentifier = "cell_record_title";
    static constexpr double rowHeight = 62;

    explicit QVInvestRecordCell(const char* identifier = reuseIdentifier);
    // Registers the record row and the title row with the table.
    static void registerIn(ui::TableView& tableView);

    std::shared_ptr<InvestRecord> recordInfo() const { return recordInfo_.lock(); }
    // Null leaves the row as it was.
    void setRecordInfo(const std::shared_ptr<InvestRecord>& record);

    const std::shared_ptr<ui::Label>& lbName() const { return lbName_; }
    const std::shared_ptr<ui::Label>& lbTime() const { return lbTime_; }
    const std::shared_ptr<ui::Label>& lbAmount() const { return lbAmount_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<InvestRecord> recordInfo_;
    std::shared_ptr<ui::Label> lbName_;
    std::shared_ptr<ui::Label> lbTime_;
    std::shared_ptr<ui::Label> lbAmount_;
};
