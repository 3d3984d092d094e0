#pragma once

#include "core/models/records/RedEnvelope.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One red envelope: its name with its kind, the period of use, what it
// may be used for and its value, on the card of its tab (current: red,
// history: grey).
class QVRedEnvelopeCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "redenvelope";
    static constexpr std::int64_t currentStatus = 20;
    static constexpr std::int64_t historyStatus = 50;

    QVRedEnvelopeCell();

    const std::shared_ptr<RedEnvelope>& redEnvelope() const { return redEnvelope_; }
    // Shows the record for the tab's status; the very record already shown
    // changes nothing. Null empties the row (the row that stands for the
    // next page).
    void setRedEnvelope(const std::shared_ptr<RedEnvelope>& envelope, std::int64_t status);
    void prepareForReuse() override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<ui::Label>& rulesLabel() const { return rulesLabel_; }
    const std::shared_ptr<ui::Label>& moneyMarkLabel() const { return moneyMarkLabel_; }
    const std::shared_ptr<ui::ImageView>& backGroundImageView() const { return backGroundImageView_; }
    // The amount's left margin.
    double moneyLeftConstraint() const { return moneyLeft_; }

    // The name and the amount as a row shows them for the record's kind.
    static std::string nameText(const RedEnvelope& envelope);
    static std::string moneyText(const RedEnvelope& envelope);

    void layoutSubviews() override;

private:
    void clear();

    std::shared_ptr<RedEnvelope> redEnvelope_;
    std::shared_ptr<ui::ImageView> backGroundImageView_;
    std::shared_ptr<ui::Label> nameLabel_, timeLabel_, moneyLabel_, rulesLabel_, moneyMarkLabel_;
    double moneyLeft_ = 21;
};
