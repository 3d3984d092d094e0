#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// One item of a collection view; reused by identifier as table cells are
// (a reused cell keeps its old content).
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void prepareForReuse() {}

    void layoutSubviews() override { contentView_->setFrame({{0, 0}, bounds().size}); }

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

} // namespace ui
