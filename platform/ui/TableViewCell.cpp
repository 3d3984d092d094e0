/*
 * A table row whose subviews go in a content view, with a title label made on first use inside it
 * and a swipe-to-delete button. Showing the button slides the content view left by the button's
 * width and puts the button in the strip that frees up; hiding it removes the button and lays out
 * again. Selection and highlight flags only trigger a redraw, and draw paints the fill while
 * either is set.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {
// How wide the delete button is and how far the content slides to make room for it.
constexpr double deleteButtonWidth = 74;
}

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 320, 44})) {
    // A row is white unless whoever fills it gives it another colour.
    setBackgroundColor(Color::whiteColor());
    addSubview(contentView_);
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        // The label sits 15 points in from each side of the content view, so it moves with the
        // content when the delete button shows.
        textLabel_ = std::make_shared<Label>(Rect{15, 0, bounds().size.width - 30, bounds().size.height});
        contentView_->addSubview(textLabel_);
    }
    return textLabel_;
}

void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    // An unchanged flag causes no redraw; animated is ignored.
    if (selected == selected_) return;
    selected_ = selected;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void TableViewCell::draw(Canvas& canvas, const Rect& rect) {
    if (selectionStyle_ == SelectionStyle::none || !(selected_ || highlighted_)) return;
    canvas.setFillColor(Color::white(0.85));
    canvas.fillRect(rect);
}

void TableViewCell::showDeleteButton(const std::string& title, std::function<void()> onTap) {
    if (!deleteButton_) {
        deleteButton_ = std::make_shared<Button>();
        deleteButton_->setBackgroundColor(Color::rgba(1, 59 / 255.0, 48 / 255.0));
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title, controlStateNormal);
    // Old actions are dropped first, so after a second showing only the latest onTap runs.
    deleteButton_->removeAllActions();
    deleteButton_->addAction(controlEventTouchUpInside, [onTap = std::move(onTap)](Control&) {
        if (onTap) onTap();
    });
    // Laid out at once, so the button and the shifted content have their frames before this
    // returns.
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::hideDeleteButton() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::layoutSubviews() {
    const Size size = bounds().size;
    // For a 320-point-wide cell with the button: content at x -74, button at x 246 and 74 wide.
    const double shift = deleteButton_ ? deleteButtonWidth : 0;
    contentView_->setFrame({-shift, 0, size.width, size.height});
    if (deleteButton_) deleteButton_->setFrame({size.width - shift, 0, shift, size.height});
    if (textLabel_) textLabel_->setFrame({15, 0, size.width - 30, size.height});
}

} // namespace ui
