#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/VisibleCells.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class PanGestureRecognizer;

// A scroll view of rows in sections. Counts, titles and heights are asked
// when the table reloads; a cell is asked only when its row comes into the
// frame at the current offset (on the next layout), and a cell whose row
// leaves it goes back to the pool of its reuse identifier. Selection,
// swipe-to-delete and the section views follow a person's touches.
class TableView : public ScrollView {
public:
    enum class Style { plain, grouped };
    enum class ScrollPosition { none, top, middle, bottom };
    enum class RowAnimation { none, fade, automatic };
    using CellFactory = CellReusePool<TableViewCell>::Factory;

    static constexpr double defaultRowHeight = 44;

    explicit TableView(const Rect& frame = {}, Style style = Style::plain);
    ~TableView() override;

    Style style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // Lines under the rows in view, drawn over the cells.
    enum class SeparatorStyle { none, singleLine };
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    void drawOverlay(Canvas& canvas, const Rect& rect) override;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    // Heights of section headers and footers that the delegate leaves open.
    // Unset, plain tables give sections with a title 22 points and others
    // none, grouped tables 35 above and 17 below every section.
    void setSectionHeaderHeight(std::optional<double> height) { sectionHeaderHeight_ = height; }
    void setSectionFooterHeight(std::optional<double> height) { sectionFooterHeight_ = height; }

    // Views above the first and below the last section, as high as their frame.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // Prototype cells by reuse identifier.
    void registerCell(const std::string& identifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& identifier) {
        registerCell(identifier, [identifier] { return std::make_shared<Cell>(identifier); });
    }
    // A cell from the pool of the identifier, or a new one of its prototype;
    // null when neither exists.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    // Data.
    void reloadData();
    void reloadSections(const std::set<std::size_t>& sections, RowAnimation animation = RowAnimation::automatic);
    void reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::automatic);
    // After the data source has dropped the rows from its data.
    void deleteRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::automatic);
    std::size_t numberOfSections();
    std::size_t numberOfRows(std::size_t section);

    // Geometry, in the table's content coordinates.
    Rect rectForRow(IndexPath indexPath);
    Rect rectForHeader(std::size_t section);
    Rect rectForFooter(std::size_t section);
    std::optional<IndexPath> indexPathForRow(Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The cell of a row in view (null for others).
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerView(std::size_t section) const;
    std::shared_ptr<View> footerView(std::size_t section) const;

    void scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated);

    // Selection from code (the delegate hears nothing).
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    void selectRow(IndexPath indexPath, bool animated, ScrollPosition position = ScrollPosition::none);
    void deselectRow(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;

    // The row whose delete button shows, if any.
    std::optional<IndexPath> rowShowingDeleteButton() const { return deleteRow_; }
    void hideDeleteButton();

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double bottom() const { return rowTops.empty() ? top + headerHeight + footerHeight
                                                      : rowTops.back() + rowHeights.back() + footerHeight; }
    };

    void reloadIfNeeded();
    void computeGeometry();
    void updateContentSize();
    void recycle(std::shared_ptr<TableViewCell> cell);
    void recycleAllCells();
    void recycleSectionViews(std::size_t section);
    void layoutCells();
    void layoutSectionViews();
    std::shared_ptr<View> makeSectionView(std::size_t section, bool header);
    double sectionViewHeight(std::size_t section, bool header, const std::optional<std::string>& title);
    void onSwipe(GestureRecognizer& recognizer);
    void commitDelete(IndexPath indexPath);

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = defaultRowHeight;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    Color separatorColor_ = Color::rgba(200 / 255.0, 199 / 255.0, 204 / 255.0);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::optional<double> sectionHeaderHeight_;
    std::optional<double> sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    CellReusePool<TableViewCell> reusePool_;

    std::vector<Section> sections_;
    bool needsReload_ = true;
    bool inLayout_ = false;
    std::uint64_t generation_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;
    std::map<std::size_t, std::shared_ptr<View>> headerViews_;
    std::map<std::size_t, std::shared_ptr<View>> footerViews_;
    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    std::optional<IndexPath> deleteRow_;
    std::optional<IndexPath> swipeRow_;
    Point touchStart_;
    std::shared_ptr<PanGestureRecognizer> swipe_;
};

} // namespace ui
