#pragma once

#include "core/models/records/InvestInfo.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// One of the user's investments ("cell_invest", 153 points high): the loan's
// title and three captioned figures chosen by the status of the tab it
// shows in. The status is set before the record.
class QVMyInvestCustomCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "cell_invest";
    static constexpr double rowHeight = 153;

    QVMyInvestCustomCell();

    const std::shared_ptr<InvestInfo>& investInfo() const { return investInfo_; }
    // Null leaves the row as it was.
    void setInvestInfo(std::shared_ptr<InvestInfo> investInfo);
    std::int64_t investStatus() const { return investStatus_; }
    void setInvestStatus(std::int64_t status) { investStatus_ = status; }
    // The three captions by their text keys.
    void setTitle(const char* topKey, const char* midKey, const char* bottomKey);

    const std::shared_ptr<ui::Label>& investTitle() const { return investTitle_; }
    const std::shared_ptr<ui::Label>& investTopTitle() const { return investTopTitle_; }
    const std::shared_ptr<ui::Label>& investMidTitle() const { return investMidTitle_; }
    const std::shared_ptr<ui::Label>& investBottomTitle() const { return investBottomTitle_; }
    const std::shared_ptr<ui::Label>& investTopAmount() const { return investTopAmount_; }
    const std::shared_ptr<ui::Label>& investMidAmount() const { return investMidAmount_; }
    const std::shared_ptr<ui::Label>& investBottomAmount() const { return investBottomAmount_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<InvestInfo> investInfo_;
    std::int64_t investStatus_ = 0;
    std::shared_ptr<ui::Label> investTitle_;
    std::shared_ptr<ui::Label> investTopTitle_;
    std::shared_ptr<ui::Label> investMidTitle_;
    std::shared_ptr<ui::Label> investBottomTitle_;
    std::shared_ptr<ui::Label> investTopAmount_;
    std::shared_ptr<ui::Label> investMidAmount_;
    std::shared_ptr<ui::Label> investBottomAmount_;
    std::shared_ptr<ui::View> separator_;
};
