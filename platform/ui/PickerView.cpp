/*
 * Keeps, for each column, a row count asked of the data source and a chosen row, both filled
 * lazily: setting a data source or delegate only marks the picker stale, and each query runs
 * reloadIfNeeded first. Titles and row heights are asked of the delegate on every call. Each
 * change of chosen row goes through refreshTitles, which rebuilds one label per column and marks
 * the view for redraw, while draw paints the rows around the chosen one. A touch keeps an optional
 * Drag from began to ended, and only pick tells the delegate; a release, a tap or turn reaches it.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

const Color lineColor = Color::white(0.8);
const Font rowFont = Font::system(17);
// How far a finger may move and still tap.
constexpr double tapSlop = 10;

} // namespace

PickerView::PickerView(const Rect& frame) : View(frame) {}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    needsReload_ = true;
}

void PickerView::reloadIfNeeded() {
    if (needsReload_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    // Cleared before the loop, because reloadComponent reloads everything while this flag is set;
    // clearing it lets each column load once instead of recursing.
    needsReload_ = false;
    auto ds = dataSource();
    const std::size_t components = ds ? ds->numberOfComponents(*this) : 0;
    // Counts restart at zero, but selections keep their old values and new columns start on row 0;
    // reloadComponent then clamps each selection to the column's new count.
    rows_.assign(components, 0);
    selected_.resize(components, 0);
    for (std::size_t c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(std::size_t component) {
    // A data source or delegate set since the last reload leaves every column stale, so the whole
    // picker reloads.
    if (needsReload_) return reloadAllComponents();
    auto ds = dataSource();
    if (!ds || component >= rows_.size()) return;
    rows_[component] = ds->numberOfRows(*this, component);
    const auto count = static_cast<std::int64_t>(rows_[component]);
    // Holds the choice in range: with 3 rows a chosen row 5 becomes 2, a -1 left by an empty
    // column becomes 0, and 0 rows give -1.
    selected_[component] = count == 0 ? -1 : std::clamp<std::int64_t>(selected_[component], 0, count - 1);
    refreshTitles();
}

std::size_t PickerView::numberOfComponents() {
    reloadIfNeeded();
    return rows_.size();
}

std::size_t PickerView::numberOfRows(std::size_t component) {
    reloadIfNeeded();
    return component < rows_.size() ? rows_[component] : 0;
}

double PickerView::rowHeight(std::size_t component) {
    if (auto d = delegate())
        if (auto h = d->rowHeight(*this, component)) return *h;
    return defaultRowHeight;
}

std::string PickerView::title(std::size_t row, std::size_t component) {
    if (auto d = delegate())
        if (auto t = d->titleForRow(*this, row, component)) return *t;
    return {};
}

void PickerView::selectRow(std::int64_t row, std::size_t component, bool animated) {
    (void)animated; // the wheel turns at once; nothing waits for it
    reloadIfNeeded();
    // With 0 rows the upper bound would be -1, below the lower bound std::clamp requires, so empty
    // columns are left alone.
    if (component >= rows_.size() || rows_[component] == 0) return;
    selected_[component] = std::clamp<std::int64_t>(row, 0, static_cast<std::int64_t>(rows_[component]) - 1);
    refreshTitles();
}

std::int64_t PickerView::selectedRow(std::size_t component) {
    reloadIfNeeded();
    return component < selected_.size() ? selected_[component] : -1;
}

bool PickerView::pick(std::size_t row, std::size_t component) {
    reloadIfNeeded();
    // Unlike selectRow, an out-of-range row is refused rather than clamped, so the delegate hears
    // only of rows that exist.
    if (component >= rows_.size() || row >= rows_[component]) return false;
    selected_[component] = static_cast<std::int64_t>(row);
    refreshTitles();
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    return true;
}

bool PickerView::turn(std::int64_t rows, std::size_t component) {
    reloadIfNeeded();
    if (component >= rows_.size() || rows_[component] == 0) return false;
    const std::int64_t row =
        std::clamp<std::int64_t>(selected_[component] + rows, 0, static_cast<std::int64_t>(rows_[component]) - 1);
    if (row == selected_[component]) return false;
    return pick(static_cast<std::size_t>(row), component);
}

std::optional<std::size_t> PickerView::componentAt(Point p) {
    reloadIfNeeded();
    const Rect b = bounds();
    if (rows_.empty() || b.size.width <= 0) return std::nullopt;
    // Columns share the width equally: in a 300-wide view with 3 columns, x = 250 gives floor(250
    // / 100) = 2. Points beyond the sides, and columns without rows, give none.
    const auto c = static_cast<std::int64_t>(std::floor((p.x - b.minX()) / (b.size.width / double(rows_.size()))));
    if (c < 0 || c >= static_cast<std::int64_t>(rows_.size()) || rows_[static_cast<std::size_t>(c)] == 0)
        return std::nullopt;
    return static_cast<std::size_t>(c);
}

std::int64_t PickerView::draggedRow(const Drag& drag, Point p) {
    const double h = rowHeight(drag.component);
    // A finger moving up turns the column down the list: with rows 32 high, a drag from y 100 to y
    // 36 moves lround(64 / 32) = 2 rows, so a start on row 1 lands on row 3, held to the last row.
    const std::int64_t moved = h > 0 ? static_cast<std::int64_t>(std::lround((drag.start.y - p.y) / h)) : 0;
    return std::clamp<std::int64_t>(drag.startRow + moved, 0, static_cast<std::int64_t>(rows_[drag.component]) - 1);
}

void PickerView::touchesBegan(const TouchSet& touches, const Event&) {
    drag_.reset();
    if (touches.empty()) return;
    const Point p = touches.front()->locationInView(this);
    // The row chosen at touch-down is kept so that a cancel can put it back; a touch outside every
    // column starts no drag.
    if (const auto component = componentAt(p)) drag_ = Drag{*component, p, selected_[*component]};
}

void PickerView::touchesMoved(const TouchSet& touches, const Event&) {
    if (!drag_ || touches.empty() || drag_->component >= rows_.size()) return;
    const Point p = touches.front()->locationInView(this);
    // Once either axis passes tapSlop the touch stays a drag, even if the finger returns near its
    // start.
    if (std::abs(p.y - drag_->start.y) > tapSlop || std::abs(p.x - drag_->start.x) > tapSlop) drag_->moved = true;
    if (!drag_->moved) return;
    // The wheel follows the finger; the delegate hears of the row let go on.
    const std::int64_t row = draggedRow(*drag_, p);
    if (row == selected_[drag_->component]) return;
    selected_[drag_->component] = row;
    refreshTitles();
}

void PickerView::touchesEnded(const TouchSet& touches, const Event&) {
    const auto drag = drag_;
    drag_.reset();
    if (!drag || touches.empty() || drag->component >= rows_.size()) return;
    const Point p = touches.front()->locationInView(this);
    if (drag->moved) {
        pick(static_cast<std::size_t>(draggedRow(*drag, p)), drag->component);
        return;
    }
    // A tap: the row drawn under the finger.
    const double h = rowHeight(drag->component);
    if (h <= 0) return;
    const double middle = bounds().minY() + bounds().size.height / 2;
    // Rows are counted from the band around the middle. In a 200-high view with rows 32 high, the
    // chosen row spans 84 to 116, so a tap at y 130 gives floor(46 / 32) = 1 (one row down) and a
    // tap at y 70 gives -1. A tap inside the band gives 0, which turn ignores.
    const auto away = static_cast<std::int64_t>(std::floor((p.y - (middle - h / 2)) / h));
    turn(away, drag->component);
}

void PickerView::touchesCancelled(const TouchSet&, const Event&) {
    // Puts back the row the drag began on without telling the delegate, which heard nothing of the
    // moves.
    if (drag_ && drag_->component < selected_.size() && selected_[drag_->component] != drag_->startRow) {
        selected_[drag_->component] = drag_->startRow;
        refreshTitles();
    }
    drag_.reset();
}

// One label per column shows the chosen row's title, so that readers of
// the screen see what a person would.
void PickerView::refreshTitles() {
    // Labels are rebuilt rather than updated, so after each refresh there is one per column.
    for (const auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    setNeedsDisplay();
    for (std::size_t c = 0; c < rows_.size(); ++c) {
        auto label = std::make_shared<Label>();
        label->setTextAlignment(TextAlignment::center);
        label->setFont(rowFont);
        if (selected_[c] >= 0) label->setText(title(static_cast<std::size_t>(selected_[c]), c));
        addSubview(label);
        labels_.push_back(std::move(label));
    }
    placeTitles();
}

// Each column's label on the middle row of the column.
void PickerView::placeTitles() {
    if (labels_.empty()) return;
    const Size size = bounds().size;
    const double width = size.width / double(labels_.size());
    for (std::size_t c = 0; c < labels_.size(); ++c) {
        const double h = rowHeight(c);
        labels_[c]->setFrame({width * double(c), (size.height - h) / 2, width, h});
    }
}

void PickerView::layoutSubviews() { placeTitles(); }

void PickerView::draw(Canvas& canvas, const Rect& rect) {
    const std::size_t columns = rows_.size();
    if (columns == 0) return;
    const double width = rect.size.width / double(columns);
    canvas.save();
    canvas.addRect(rect);
    canvas.clip();
    for (std::size_t c = 0; c < columns; ++c) {
        const double h = rowHeight(c);
        const double x = rect.minX() + width * double(c);
        const double top = rect.minY() + (rect.size.height - h) / 2;
        canvas.setFillColor(lineColor);
        canvas.fillRect({x, top, width, 0.5});
        canvas.fillRect({x, top + h - 0.5, width, 0.5});
        if (selected_[c] < 0 || h <= 0) continue;
        const auto count = static_cast<std::int64_t>(rows_[c]);
        // The number of rows that fit beside the chosen one on each side: a height of 200 with
        // rows 32 high leaves 84 above and below, which gives ceil(2.625) = 3 rows, the last one
        // cut by the clip.
        const auto reach = static_cast<std::int64_t>(std::ceil((rect.size.height - h) / 2 / h));
        for (std::int64_t away = 1; away <= reach; ++away) {
            // Alpha is 0.6 next to the chosen row, then 0.4 and 0.2, and never below 0.15 farther
            // out. The chosen row itself is drawn by its label.
            const Color color = Color::white(0, std::max(0.15, 0.6 - 0.2 * double(away - 1)));
            for (const std::int64_t side : {-1, 1}) {
                const std::int64_t row = selected_[c] + side * away;
                if (row < 0 || row >= count) continue;
                canvas.drawText(title(static_cast<std::size_t>(row), c), {x, top + double(side * away) * h, width, h},
                                rowFont, color, TextAlignment::center);
            }
        }
    }
    canvas.restore();
}

} // namespace ui
