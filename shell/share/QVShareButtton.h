#pragma once

#include "shell/share/QVShareModel.h"

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One entry of the share panel: the target's icon above its title. A plain
// view: its touches go on to the panel.
class QVShareButtton : public ui::View {
public:
    static constexpr double iconSize = 54;
    static constexpr double titleHeight = 14;

    explicit QVShareButtton(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const QVShareModel& shareModel() const { return shareModel_; }
    void setShareModel(QVShareModel model);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> lbTitle_;
    QVShareModel shareModel_;
};
