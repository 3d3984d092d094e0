/*
 * Shows items in sections as a grid placed by the flow layout, building cells only for items that
 * meet the bounds at the current offset. A reload asks the data source for section and item
 * counts, and computeGeometry turns them into section tops and a content size. needsReload_ defers
 * that reload until a query or layout needs the counts. generation_ lets a cell request notice a
 * reload made during a data source or delegate call. Each layout pass hands the current cells, the
 * wanted index paths and callbacks to bringCellsOnScreen. A touch that ends near where it began
 * selects the item under it and tells the delegate.
 */
#include "platform/ui/CollectionView.h"

#include "platform/base/PlatformLog.h"

#include <cmath>

namespace ui {
namespace {
// How far a finger may move and still tap.
constexpr double tapSlop = 10;
} // namespace

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(layout) {}

CollectionView::~CollectionView() = default;

// While a reload is pending the geometry is left alone, since the reload recomputes it; otherwise
// the section tops and content size are redone at once from the cached counts.
void CollectionView::setLayout(const CollectionViewFlowLayout& layout) {
    layout_ = layout;
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

// Only a weak reference is kept, and the counts are asked again at the next query or layout
// because needsReload_ is set.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // The same object is also handed to the scroll view as its scroll delegate, so one receiver
    // gets both kinds of callback.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    delegate_ = std::move(delegate);
}

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    reusePool_.registerCell(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier) {
    return reusePool_.dequeue(identifier);
}

// The cell leaves the view tree before it goes back to the pool; a null cell is ignored.
void CollectionView::recycle(std::shared_ptr<CollectionViewCell> cell) {
    if (!cell) return;
    cell->removeFromSuperview();
    reusePool_.keep(std::move(cell));
}

// Stacks the section heights; e.g. with the default layout, zero insets and width 130 (2 columns),
// sections of 5 and 0 items get tops 0 and 170 (three rows: 3×50 + 2×10), and the content height
// is 170.
void CollectionView::computeGeometry() {
    auto ds = dataSource();
    const double width = bounds().size.width;
    // Remembered so that layoutSubviews recomputes only when the width changes.
    geometryWidth_ = width;
    sectionTops_.clear();
    itemCounts_.clear();
    double y = 0;
    // Without a data source there are no sections and the content height is 0.
    const std::size_t sections = ds ? ds->numberOfSections(*this) : 0;
    for (std::size_t s = 0; s < sections; ++s) {
        const std::size_t count = ds->numberOfItems(*this, s);
        sectionTops_.push_back(y);
        itemCounts_.push_back(count);
        y += layout_.sectionHeight(count, width);
    }
    setContentSize({width, y});
}

void CollectionView::reloadIfNeeded() {
    if (needsReload_) reloadData();
}

void CollectionView::reloadData() {
    // Bumped first so that a cell request already under way sees the reload and stops.
    ++generation_;
    needsReload_ = false;
    auto cells = std::move(cells_);
    // A moved-from map is only valid in an unspecified state, so it is cleared to be surely empty
    // before any cell is recycled.
    cells_.clear();
    for (auto& [ip, cell] : cells) recycle(std::move(cell));
    // A selection does not survive a reload.
    selected_.reset();
    computeGeometry();
    setNeedsLayout();
}

std::size_t CollectionView::numberOfSections() {
    // A pending reload runs first, so the answer matches what the next layout shows.
    reloadIfNeeded();
    return itemCounts_.size();
}

std::size_t CollectionView::numberOfItems(std::size_t section) {
    reloadIfNeeded();
    // A section past the cached counts has 0 items.
    return section < itemCounts_.size() ? itemCounts_[section] : 0;
}

Rect CollectionView::rectForItem(IndexPath ip) {
    reloadIfNeeded();
    // An index path beyond the cached counts gives an empty rect.
    if (ip.section >= itemCounts_.size() || ip.row >= itemCounts_[ip.section]) return {};
    return layout_.frameForItem(ip.row, bounds().size.width, sectionTops_[ip.section]);
}

// For each section that starts above the point, only one row is tested: the one the offset below
// its top inset falls in. E.g. row pitch 60 and a point 130 below the top give row 2, and with 2
// columns indexes 4 and 5 are checked.
std::optional<IndexPath> CollectionView::indexPathForItem(Point point) {
    reloadIfNeeded();
    const double width = bounds().size.width;
    const std::size_t columns = layout_.columns(width);
    const double rowPitch = layout_.itemSize.height + layout_.minimumLineSpacing;
    for (std::size_t s = 0; s < itemCounts_.size(); ++s) {
        const double top = sectionTops_[s] + layout_.sectionInset.top;
        // A non-positive row pitch would divide by zero or give a negative row, so such a section
        // is skipped.
        if (itemCounts_[s] == 0 || point.y < top || rowPitch <= 0) continue;
        const auto row = static_cast<std::size_t>((point.y - top) / rowPitch);
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t index = row * columns + c;
            // A partial last row ends the scan early.
            if (index >= itemCounts_[s]) break;
            // A point in the gap between items matches no frame and yields nothing for that
            // section.
            if (layout_.frameForItem(index, width, sectionTops_[s]).contains(point)) return IndexPath{s, index};
        }
    }
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath indexPath) const {
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

// Only items that have a cell on screen, taken from cells_.
std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (const auto& [ip, cell] : cells_) out.push_back(ip);
    return out;
}

// Order matters: the scroll view's layout first, then any pending reload, then geometry if the
// width changed, then the cells at the current offset.
void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    reloadIfNeeded();
    if (geometryWidth_ != bounds().size.width) computeGeometry(); // the columns follow the width
    layoutCells();
}

void CollectionView::layoutCells() {
    const Rect visible = bounds();
    const double width = visible.size.width;
    const std::size_t columns = layout_.columns(width);
    const double rowPitch = layout_.itemSize.height + layout_.minimumLineSpacing;
    std::vector<IndexPath> wanted;
    for (std::size_t s = 0; s < itemCounts_.size(); ++s) {
        const std::size_t count = itemCounts_[s];
        if (count == 0 || rowPitch <= 0) continue;
        const double top = sectionTops_[s] + layout_.sectionInset.top;
        // Jumps to the first row that can reach the visible top, clamped at 0 for sections below
        // it; e.g. visible top 200, section top 0, pitch 60 gives row 3, starting at index 6 with
        // 2 columns.
        const double firstRow = std::max(0.0, std::floor((visible.minY() - top) / rowPitch));
        for (auto index = static_cast<std::size_t>(firstRow) * columns; index < count; ++index) {
            const Rect frame = layout_.frameForItem(index, width, sectionTops_[s]);
            // Frames come in row order, so the first one starting at or below the visible bottom
            // ends the section.
            if (frame.minY() >= visible.maxY()) break;
            if (frame.intersects(visible)) wanted.push_back({s, index});
        }
    }
    auto ds = dataSource();
    // Captured to detect a reload made from inside the data source or delegate during this pass.
    const std::uint64_t generation = generation_;
    bringCellsOnScreen(
        cells_, wanted, [this](auto cell) { recycle(std::move(cell)); },
        [this](const IndexPath& ip) { return rectForItem(ip); },
        [&](const IndexPath& ip) {
            // Returns false when no cell is kept for the view's current data: no data source, or a
            // reload in between.
            if (!ds) return false;
            auto cell = ds->cellForItem(*this, ip);
            if (generation != generation_) return false; // reloaded meanwhile: the next layout starts over
            if (!cell) {
                base::PlatformLog::error("CollectionView: the data source gave no cell");
                // A plain cell takes its place so that the item still gets a cell.
                cell = std::make_shared<CollectionViewCell>();
            }
            cell->setFrame(rectForItem(ip));
            // A reused cell may keep an old selected state, so it is set from selected_ every
            // time.
            cell->setSelected(selected_ == ip);
            // Inserted at index 0, behind the other subviews.
            insertSubview(cell, 0);
            cell->layoutIfNeeded();
            cells_[ip] = cell;
            if (auto d = collectionDelegate()) d->willDisplayCell(*this, *cell, ip);
            // Checked again because willDisplayCell may itself have reloaded the view.
            return generation == generation_;
        });
}

// Only one item is selected at a time, and the previous item's cell, if on screen, is cleared
// first. The delegate is not told.
void CollectionView::selectItem(IndexPath indexPath) {
    if (selected_)
        if (auto cell = cellForItem(*selected_)) cell->setSelected(false);
    selected_ = indexPath;
    if (auto cell = cellForItem(indexPath)) cell->setSelected(true);
}

void CollectionView::deselectItem(IndexPath indexPath) {
    // Nothing happens unless the path is the selected one.
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto cell = cellForItem(indexPath)) cell->setSelected(false);
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event&) {
    // Kept in window coordinates for the tap test in touchesEnded.
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(nullptr);
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    const Point end = touches.front()->locationInView(nullptr);
    // A move of 10 points or more is not a tap; e.g. 6 across and 8 down is exactly 10 and is
    // ignored.
    if (std::hypot(end.x - touchStart_.x, end.y - touchStart_.y) >= tapSlop) return;
    // The hit test uses the view's own coordinates, unlike the slop test.
    auto ip = indexPathForItem(touches.front()->locationInView(this));
    if (!ip) return;
    auto d = collectionDelegate();
    // The delegate hears of the deselection before the new selection; tapping the selected item
    // again only reports didSelectItem.
    if (selected_ && *selected_ != *ip) {
        const IndexPath old = *selected_;
        deselectItem(old);
        if (d) d->didDeselectItem(*this, old);
    }
    selectItem(*ip);
    if (d) d->didSelectItem(*this, *ip);
}

} // namespace ui
