/*
 * Shows sections of rows that it learns from a data source (counts, titles, cells), while a
 * delegate supplies heights, section views and the selection and delete events. computeGeometry
 * turns those answers into each section's row offsets and the content size. layoutSubviews then
 * makes cells and section views only for what meets the bounds, and returns cells that are no
 * longer needed to a reuse pool. Setting the data source or the delegate marks a reload as
 * pending, and each reload or edit increases generation_; a layout callback that sees generation_
 * change stops and leaves the rest to the next layout. A tap selects a row when the finger lifts.
 * A leftward swipe on an editable row shows a delete button, and a tap on that button hands the
 * deletion to the data source.
 */
#include "platform/ui/TableView.h"

#include "platform/base/PlatformLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Used when neither the delegate nor the table sets a height: a plain table gives only titled
// sections a header or footer of 22, and a grouped table always uses 35 above and 17 below.
constexpr double plainTitleHeight = 22;
constexpr double groupedHeaderHeight = 35;
constexpr double groupedFooterHeight = 17;
// How far a row must be swiped to the left to show its delete button.
constexpr double swipeDistance = 30;
// How far a finger may move and still tap.
constexpr double tapSlop = 10;

// The view of a section's title when the delegate gives no view of its own.
class SectionTitleView : public View {
public:
    explicit SectionTitleView(const std::string& title) : label_(std::make_shared<Label>()) {
        setBackgroundColor(Color::white(0.97));
        label_->setText(title);
        addSubview(label_);
    }
    void layoutSubviews() override {
        const Size size = bounds().size;
        // Insets the title 15 on each side, clamped so that a view narrower than 30 gets zero
        // width, not a negative one.
        label_->setFrame({15, 0, std::max(0.0, size.width - 30), size.height});
    }

private:
    std::shared_ptr<Label> label_;
};

} // namespace

TableView::TableView(const Rect& frame, Style style) : ScrollView(frame), style_(style) {
    // As on the phone: a plain table is white, a grouped one the pale grey
    // between its groups; a screen that wants another colour sets it.
    setBackgroundColor(style == Style::grouped ? Color::groupTableViewBackgroundColor() : Color::whiteColor());
    // A table bounces however few rows it has, so a short list can be pulled.
    setAlwaysBounceVertical(true);
    // The callback reaches the table through the view the recognizer is attached to, so it holds
    // no pointer to the table itself.
    swipe_ = std::make_shared<PanGestureRecognizer>([](GestureRecognizer& recognizer) {
        if (auto* table = dynamic_cast<TableView*>(recognizer.view())) table->onSwipe(recognizer);
    });
    addGestureRecognizer(swipe_);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Only marks the data as stale; the reload happens on the next layout or on the next query
    // that calls reloadIfNeeded.
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The same object also becomes the scroll view's delegate, which needs TableViewDelegate to be
    // convertible to ScrollViewDelegate.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    delegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // Recomputes at once so that section offsets follow the new header height; while a full reload
    // is pending, that reload computes them instead.
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

// Cells ------------------------------------------------------------------------

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    reusePool_.registerCell(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    return reusePool_.dequeue(identifier);
}

void TableView::recycle(std::shared_ptr<TableViewCell> cell) {
    if (!cell) return;
    // The delete button is closed before pooling, so a reused cell never comes back showing it.
    cell->hideDeleteButton();
    cell->removeFromSuperview();
    reusePool_.keep(std::move(cell));
}

void TableView::recycleAllCells() {
    auto cells = std::move(cells_);
    // clear() after the move makes sure the member is empty, because a moved-from map is only
    // valid, with its contents unspecified.
    cells_.clear();
    for (auto& [indexPath, cell] : cells) recycle(std::move(cell));
}

void TableView::recycleSectionViews(std::size_t section) {
    for (auto* views : {&headerViews_, &footerViews_}) {
        if (auto it = views->find(section); it != views->end()) {
            it->second->removeFromSuperview();
            views->erase(it);
        }
    }
}

// Data ---------------------------------------------------------------------------

double TableView::sectionViewHeight(std::size_t section, bool header, const std::optional<std::string>& title) {
    // Priority: the delegate's height, then the table's own header or footer height, then the
    // style's default; negative heights become 0.
    if (auto d = tableDelegate()) {
        auto h = header ? d->heightForHeader(*this, section) : d->heightForFooter(*this, section);
        if (h) return std::max(0.0, *h);
    }
    if (const auto& set = header ? sectionHeaderHeight_ : sectionFooterHeight_) return std::max(0.0, *set);
    if (style_ == Style::grouped) return header ? groupedHeaderHeight : groupedFooterHeight;
    return title ? plainTitleHeight : 0;
}

void TableView::computeGeometry() {
    sections_.clear();
    auto ds = dataSource();
    auto d = tableDelegate();
    // Sections sit end to end below the table header: top, header, rows, footer. With a 44-high
    // header view and one plain untitled section with rows of 44 and 60, the row tops are 44 and
    // 88 and the content height is 148.
    double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    const std::size_t count = ds ? ds->numberOfSections(*this) : 0;
    sections_.reserve(count);
    for (std::size_t s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        section.headerTitle = ds->titleForHeader(*this, s);
        section.headerHeight = sectionViewHeight(s, true, section.headerTitle);
        y += section.headerHeight;
        const std::size_t rows = ds->numberOfRows(*this, s);
        section.rowTops.reserve(rows);
        section.rowHeights.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            double h = rowHeight_;
            // The delegate's height overrides rowHeight_ for that row alone, and a negative result
            // is clamped to 0.
            if (d)
                if (auto asked = d->heightForRow(*this, {s, r})) h = *asked;
            h = std::max(0.0, h);
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        section.footerTitle = ds->titleForFooter(*this, s);
        section.footerHeight = sectionViewHeight(s, false, section.footerTitle);
        y += section.footerHeight;
        sections_.push_back(std::move(section));
    }
    if (tableFooterView_) y += tableFooterView_->frame().size.height;
    setContentSize({bounds().size.width, y});
}

void TableView::reloadIfNeeded() {
    if (needsReload_) reloadData();
}

void TableView::reloadData() {
    // Increasing the generation stops any layout that is still inside a data-source or delegate
    // call; the selection is dropped because old index paths may now name other rows.
    ++generation_;
    needsReload_ = false;
    hideDeleteButton();
    recycleAllCells();
    for (auto& [section, view] : headerViews_) view->removeFromSuperview();
    for (auto& [section, view] : footerViews_) view->removeFromSuperview();
    headerViews_.clear();
    footerViews_.clear();
    selected_.clear();
    computeGeometry();
    setNeedsLayout();
}

void TableView::reloadSections(const std::set<std::size_t>& sections, RowAnimation) {
    // A pending full reload makes the partial one pointless, so it runs instead.
    if (needsReload_) return reloadData();
    ++generation_;
    hideDeleteButton();
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (sections.count(it->first.section)) {
            recycle(std::move(it->second));
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    // Selected rows in reloaded sections are forgotten; selections in other sections are kept.
    std::erase_if(selected_, [&](const IndexPath& ip) { return sections.count(ip.section) > 0; });
    for (std::size_t s : sections) recycleSectionViews(s);
    computeGeometry();
    setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation) {
    if (needsReload_) return reloadData();
    ++generation_;
    hideDeleteButton();
    // Only the cells of the listed rows are recycled and the selection is kept; the rows get fresh
    // cells on the next layout.
    for (const IndexPath& ip : indexPaths) {
        if (auto it = cells_.find(ip); it != cells_.end()) {
            recycle(std::move(it->second));
            cells_.erase(it);
        }
    }
    computeGeometry();
    setNeedsLayout();
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, RowAnimation) {
    if (needsReload_) return reloadData();
    std::map<std::size_t, std::set<std::size_t>> gone;
    for (const IndexPath& ip : indexPaths) gone[ip.section].insert(ip.row);
    auto ds = dataSource();
    for (const auto& [section, rows] : gone) {
        // Each section's removed rows must exist in the old geometry, and the data source's new
        // count plus the removed count must equal the old count: with 5 old rows and {1, 3}
        // deleted, the data source must now report 3.
        const bool consistent = ds && section < sections_.size() && rows.size() <= sections_[section].rowTops.size() &&
                                *rows.rbegin() < sections_[section].rowTops.size() &&
                                ds->numberOfRows(*this, section) + rows.size() == sections_[section].rowTops.size();
        if (!consistent) {
            base::PlatformLog::warning("TableView: deleted rows do not match the data source; reloading all rows");
            return reloadData();
        }
    }
    ++generation_;
    hideDeleteButton();
    // Maps an old index path to its new one: rows of untouched sections stay, deleted rows map to
    // nothing, and the others move up by the number of deleted rows before them, so with {1, 3}
    // deleted row 4 becomes 2 and row 2 becomes 1.
    auto shifted = [&](const IndexPath& ip) -> std::optional<IndexPath> {
        auto it = gone.find(ip.section);
        if (it == gone.end()) return ip;
        if (it->second.count(ip.row)) return std::nullopt;
        const auto before = static_cast<std::size_t>(std::distance(it->second.begin(), it->second.lower_bound(ip.row)));
        return IndexPath{ip.section, ip.row - before};
    };
    // Built into a new map because the keys change, and moving cells within cells_ could overwrite
    // entries not yet visited.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [ip, cell] : cells_) {
        if (auto moved = shifted(ip))
            kept[*moved] = std::move(cell);
        else
            recycle(std::move(cell));
    }
    cells_ = std::move(kept);
    std::set<IndexPath> selection;
    for (const IndexPath& ip : selected_)
        if (auto moved = shifted(ip)) selection.insert(*moved);
    selected_ = std::move(selection);
    computeGeometry();
    setNeedsLayout();
}

std::size_t TableView::numberOfSections() {
    // Any query first runs a pending reload, so the counts match the data source.
    reloadIfNeeded();
    return sections_.size();
}

std::size_t TableView::numberOfRows(std::size_t section) {
    reloadIfNeeded();
    return section < sections_.size() ? sections_[section].rowTops.size() : 0;
}

// Geometry -----------------------------------------------------------------------

Rect TableView::rectForRow(IndexPath ip) {
    reloadIfNeeded();
    // An out-of-range path gives an empty rect; scrollToRow uses this to do nothing.
    if (ip.section >= sections_.size() || ip.row >= sections_[ip.section].rowTops.size()) return {};
    const Section& s = sections_[ip.section];
    return {0, s.rowTops[ip.row], bounds().size.width, s.rowHeights[ip.row]};
}

Rect TableView::rectForHeader(std::size_t section) {
    reloadIfNeeded();
    if (section >= sections_.size()) return {};
    return {0, sections_[section].top, bounds().size.width, sections_[section].headerHeight};
}

Rect TableView::rectForFooter(std::size_t section) {
    reloadIfNeeded();
    if (section >= sections_.size()) return {};
    const Section& s = sections_[section];
    return {0, s.bottom() - s.footerHeight, bounds().size.width, s.footerHeight};
}

// Finds the last row whose top is at or above the point with a binary search, then checks that the
// point lies inside that row; with tops 66 and 110 and heights 44 and 60, y = 120 gives row 1, and
// a point in a header, footer or gap gives nothing.
std::optional<IndexPath> TableView::indexPathForRow(Point point) {
    reloadIfNeeded();
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (section.rowTops.empty() || point.y < section.rowTops.front()) continue;
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        const auto r = static_cast<std::size_t>(std::distance(section.rowTops.begin(), it)) - 1;
        if (point.y < section.rowTops[r] + section.rowHeights[r]) return IndexPath{s, r};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    // Only rows that currently have a cell can be found, in a linear search.
    for (const auto& [ip, shown] : cells_)
        if (shown.get() == &cell) return ip;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    // Returned in index-path order, because cells_ is an ordered map.
    for (const auto& [ip, cell] : cells_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (const auto& [ip, cell] : cells_) out.push_back(ip);
    return out;
}

std::shared_ptr<View> TableView::headerView(std::size_t section) const {
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerView(std::size_t section) const {
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second;
}

void TableView::scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated) {
    const Rect row = rectForRow(indexPath);
    if (row.isEmpty()) return;
    if (position == ScrollPosition::none) return scrollRectToVisible(row, animated);
    const double h = bounds().size.height;
    double y = row.minY();
    // A row spanning 400 to 444 in a 300-high view, asked for the middle, gives 422 − 150 = 272
    // before clamping.
    if (position == ScrollPosition::middle) y = row.midY() - h / 2;
    if (position == ScrollPosition::bottom) y = row.maxY() - h;
    // Clamping keeps the offset inside the scroll range, so a row near the end asked for the top
    // stops at the maximum offset.
    y = std::clamp(y, minimumOffset().y, maximumOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// Layout ---------------------------------------------------------------------------

void TableView::setSeparatorStyle(SeparatorStyle style) {
    if (style == separatorStyle_) return;
    separatorStyle_ = style;
    setNeedsDisplay();
}

void TableView::setSeparatorColor(const Color& color) {
    if (color == separatorColor_) return;
    separatorColor_ = color;
    setNeedsDisplay();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    if (inset == separatorInset_) return;
    separatorInset_ = inset;
    setNeedsDisplay();
}

// One line of a pixel under each row in view, inset as the table says.
void TableView::drawOverlay(Canvas& canvas, const Rect& rect) {
    if (separatorStyle_ == SeparatorStyle::none || cells_.empty()) return;
    canvas.setFillColor(separatorColor_);
    // Each separator is half a unit high and drawn over the bottom edge of its cell.
    const double line = 0.5;
    for (const auto& [ip, cell] : cells_) {
        if (cell->isHidden()) continue;
        const Rect f = cell->frame();
        // Cells outside the rect being redrawn are skipped.
        if (f.maxY() < rect.minY() || f.minY() > rect.maxY()) continue;
        canvas.fillRect({f.minX() + separatorInset_.left, f.maxY() - line,
                         f.size.width - separatorInset_.left - separatorInset_.right, line});
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Runs after the scroll view's layout, and before anything below, so geometry is current when
    // cells and section views are placed.
    reloadIfNeeded();
    const double width = bounds().size.width;
    // Content width tracks the bounds, so the table never scrolls sideways.
    if (contentSize().width != width) setContentSize({width, contentSize().height});
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().size.height});
    if (tableFooterView_) {
        // The footer follows the last section, or sits right under the header when there are no
        // sections.
        const double top = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().size.height : 0)
                                             : sections_.back().bottom();
        tableFooterView_->setFrame({0, top, width, tableFooterView_->frame().size.height});
    }
    layoutCells();
    layoutSectionViews();
}

void TableView::layoutCells() {
    const Rect visible = bounds();
    std::vector<IndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (section.rowTops.empty() || section.top >= visible.maxY() || section.bottom() <= visible.minY()) continue;
        // The first row that ends below the visible top.
        std::size_t r = static_cast<std::size_t>(
            std::distance(section.rowTops.begin(),
                          std::upper_bound(section.rowTops.begin(), section.rowTops.end(), visible.minY())));
        // upper_bound finds the first row that starts below the visible top; the row before it can
        // still reach into view, so with tops 0, 44 and 88 and a visible top of 50 this steps back
        // to row 1.
        if (r > 0) --r;
        for (; r < section.rowTops.size() && section.rowTops[r] < visible.maxY(); ++r)
            // A row of no height shows nothing of itself: it gets no cell.
            if (section.rowHeights[r] > 0 && section.rowTops[r] + section.rowHeights[r] > visible.minY())
                wanted.push_back({s, r});
    }
    auto ds = dataSource();
    const std::uint64_t generation = generation_;
    // The callbacks recycle cells that are no longer wanted, give a row's frame, and build a
    // missing cell; the builder returns false once a reload has happened during its data-source or
    // delegate call.
    bringCellsOnScreen(
        cells_, wanted, [this](auto cell) { recycle(std::move(cell)); },
        [this](const IndexPath& ip) { return rectForRow(ip); },
        [&](const IndexPath& ip) {
            if (!ds) return false;
            auto cell = ds->cellForRow(*this, ip);
            if (generation != generation_) return false; // reloaded meanwhile: the next layout starts over
            if (!cell) {
                base::PlatformLog::error("TableView: the data source gave no cell");
                // A blank cell stands in, so the row is still occupied and layout continues.
                cell = std::make_shared<TableViewCell>();
            }
            cell->setFrame(rectForRow(ip));
            // The selection is set from selected_, because a reused cell may still carry another
            // row's state.
            cell->setSelected(selected_.count(ip) > 0, false);
            // Cells go to the back, below the section views added later with addSubview.
            insertSubview(cell, 0);
            cell->layoutIfNeeded();
            cells_[ip] = cell;
            if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, ip);
            return generation == generation_;
        });
}

std::shared_ptr<View> TableView::makeSectionView(std::size_t section, bool header) {
    if (auto d = tableDelegate())
        if (auto view = header ? d->viewForHeader(*this, section) : d->viewForFooter(*this, section)) return view;
    // A delegate view wins; otherwise a title gets the default title view, and a section with
    // neither gets nothing.
    const auto& title = header ? sections_[section].headerTitle : sections_[section].footerTitle;
    if (!title) return nullptr;
    return std::make_shared<SectionTitleView>(*title);
}

void TableView::layoutSectionViews() {
    const Rect visible = bounds();
    const std::uint64_t generation = generation_;
    for (auto* views : {&headerViews_, &footerViews_}) { // sections that are gone
        // First drops the views of sections whose index is no longer below the section count.
        for (auto it = views->lower_bound(sections_.size()); it != views->end();) {
            it->second->removeFromSuperview();
            it = views->erase(it);
        }
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (bool header : {true, false}) {
            auto& views = header ? headerViews_ : footerViews_;
            const Rect rect = header ? rectForHeader(s) : rectForFooter(s);
            // Zero-height headers and footers never get a view.
            const bool shown = rect.size.height > 0 && rect.minY() < visible.maxY() && rect.maxY() > visible.minY();
            auto it = views.find(s);
            if (!shown) {
                if (it != views.end()) {
                    it->second->removeFromSuperview();
                    views.erase(it);
                }
                continue;
            }
            if (it != views.end()) {
                it->second->setFrame(rect);
                continue;
            }
            auto view = makeSectionView(s, header);
            // If the delegate's call triggered a reload, the remaining sections are left for the
            // next layout.
            if (generation != generation_) return;
            // Nothing is stored for a missing view, so the delegate is asked again on the next
            // layout.
            if (!view) continue;
            view->setFrame(rect);
            addSubview(view);
            view->layoutIfNeeded();
            views[s] = view;
            if (auto d = tableDelegate()) {
                if (header)
                    d->willDisplayHeaderView(*this, *view, s);
                else
                    d->willDisplayFooterView(*this, *view, s);
            }
            if (generation != generation_) return;
        }
    }
}

// Selection --------------------------------------------------------------------------

void TableView::selectRow(IndexPath indexPath, bool animated, ScrollPosition position) {
    // Selection holds one row at a time: every earlier row's cell is turned off, then the set is
    // replaced.
    for (const IndexPath& ip : selected_)
        if (auto cell = cellForRow(ip)) cell->setSelected(false, animated);
    selected_ = {indexPath};
    if (auto cell = cellForRow(indexPath)) cell->setSelected(true, animated);
    if (position != ScrollPosition::none) scrollToRow(indexPath, position, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto cell = cellForRow(indexPath)) cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    (void)event; // taken here so that a tap selects on lifting
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(nullptr);
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)event;
    if (touches.empty()) return;
    if (deleteRow_) { // the first tap anywhere only closes the delete button
        hideDeleteButton();
        return;
    }
    // A finger that wandered off is no tap.
    const Point end = touches.front()->locationInView(nullptr);
    // Movement of 10 or more, such as 6 across and 8 down, is not treated as a tap.
    if (!allowsSelection_ || std::hypot(end.x - touchStart_.x, end.y - touchStart_.y) >= tapSlop) return;
    auto ip = indexPathForRow(touches.front()->locationInView(this));
    if (!ip) return;
    // Copied because deselectRow erases from selected_ while the loop runs; the tapped row itself
    // is not deselected, so tapping it again still reports a selection.
    std::vector<IndexPath> previous(selected_.begin(), selected_.end());
    auto d = tableDelegate();
    for (const IndexPath& old : previous) {
        if (old == *ip) continue;
        deselectRow(old, false);
        if (d) d->didDeselectRow(*this, old);
    }
    selectRow(*ip, false);
    if (d) d->didSelectRow(*this, *ip);
}

// Swipe to delete -----------------------------------------------------------------------

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != swipe_.get()) return ScrollView::gestureRecognizerShouldBegin(recognizer);
    const Point t = swipe_->translationInView(nullptr);
    // Begins only for a pan that goes left and is more horizontal than vertical, on a row that has
    // a cell and that the data source lets be edited.
    if (!(t.x < 0 && std::fabs(t.x) > std::fabs(t.y))) return false;
    auto ip = indexPathForRow(swipe_->locationInView(this));
    auto ds = dataSource();
    if (!ip || !ds || !cellForRow(*ip) || !ds->canEditRow(*this, *ip)) return false;
    swipeRow_ = ip;
    return true;
}

void TableView::onSwipe(GestureRecognizer& recognizer) {
    // Acts only when a swipe that began on a row has finished; the row is taken and cleared in one
    // step.
    if (recognizer.state() != GestureRecognizer::State::ended || !swipeRow_) return;
    const IndexPath ip = *swipeRow_;
    swipeRow_.reset();
    // The finger must end at least 30 to the left; a translation of −25 shows nothing.
    if (swipe_->translationInView(nullptr).x > -swipeDistance) return;
    auto cell = cellForRow(ip);
    if (!cell) return;
    // Any delete button already open is closed, so at most one row shows one.
    hideDeleteButton();
    auto d = tableDelegate();
    const std::string title = d ? d->titleForDeleteConfirmationButton(*this, ip) : "删除";
    // The button captures the table weakly, so a cell kept by the pool does not keep the table
    // alive.
    std::weak_ptr<View> weak = sharedSelf();
    cell->showDeleteButton(title, [weak, ip] {
        if (auto table = std::static_pointer_cast<TableView>(weak.lock())) table->commitDelete(ip);
    });
    deleteRow_ = ip;
}

void TableView::hideDeleteButton() {
    if (!deleteRow_) return;
    if (auto cell = cellForRow(*deleteRow_)) cell->hideDeleteButton();
    deleteRow_.reset();
}

void TableView::commitDelete(IndexPath indexPath) {
    hideDeleteButton();
    // The table removes nothing itself; it only hands the delete to the data source.
    if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCellEditingStyle::deleteStyle, indexPath);
}

} // namespace ui
