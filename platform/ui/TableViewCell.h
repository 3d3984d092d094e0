#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Button;
class Label;

// One row of a table view. Cells made for a reuse identifier go back to
// their table's pool when their row leaves the screen and come out again,
// as they were, for another row: whoever fills a cell sets everything that
// the row shows.
class TableViewCell : public View {
public:
    enum class SelectionStyle { none, defaultStyle };

    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Subviews of the row go here.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // The default style's title, made on first use.
    const std::shared_ptr<Label>& textLabel();

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Called before the table hands the cell out again; the default keeps
    // every content.
    virtual void prepareForReuse() {}

    // The swipe-to-delete button, while it shows.
    const std::shared_ptr<Button>& deleteButton() const { return deleteButton_; }
    void showDeleteButton(const std::string& title, std::function<void()> onTap);
    void hideDeleteButton();

    void layoutSubviews() override;
    // The selection highlight under the content, while selected or highlighted.
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Button> deleteButton_;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace ui
