#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class PointRecord;
namespace ui {
class Label;
}

// One entry of the points history: what the points were for, how many,
// when and their state. The row that asks the next page has no record and
// shows nothing.
class QVPointCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "point";

    explicit QVPointCell(std::string identifier = reuseIdentifier);

    const std::shared_ptr<PointRecord>& pointRecord() const { return pointRecord_; }
    // Shows the entry; the same object again changes nothing.
    void setPointRecord(std::shared_ptr<PointRecord> record);

    const std::shared_ptr<ui::Label>& pointsNameLabel() const { return pointsNameLabel_; }
    const std::shared_ptr<ui::Label>& pointsLabel() const { return pointsLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }

    // A reused cell starts empty, so no text of an earlier entry shows.
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<PointRecord> pointRecord_;
    std::shared_ptr<ui::Label> pointsNameLabel_;
    std::shared_ptr<ui::Label> pointsLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
};
