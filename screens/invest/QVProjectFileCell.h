#pragma once

#include "core/models/records/ProductFileInfo.h"
#include "platform/ui/TableViewCell.h"

#include <cstddef>
#include <memory>

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// One document of an instruction text: an icon, the document's name and an
// arrow, with a hairline above every row but the first.
class QVProjectFileCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "QVProjectFileCell";
    static constexpr double rowHeight = 61;

    static std::shared_ptr<QVProjectFileCell> cellWithTableView(ui::TableView& tableView);
    QVProjectFileCell();

    // Null leaves the row as it was.
    void updateContent(const std::shared_ptr<ProductFileInfo>& file, std::size_t index);
    const std::shared_ptr<ProductFileInfo>& fileInfo() const { return fileInfo_; }

    const std::shared_ptr<ui::ImageView>& imageIcon() const { return imageIcon_; }
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::ImageView>& imageArrow() const { return imageArrow_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageIcon_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::ImageView> imageArrow_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ProductFileInfo> fileInfo_;
};
