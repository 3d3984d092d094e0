#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCells.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

// A scroll view of items in sections, placed by a flow layout. As in a
// table view, counts are asked on reload, cells only for the items in the
// frame at the current offset, and cells that leave go back to the pool of
// their reuse identifier. A tap selects an item.
class CollectionView : public ScrollView {
public:
    using CellFactory = CellReusePool<CollectionViewCell>::Factory;

    explicit CollectionView(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    ~CollectionView() override;

    const CollectionViewFlowLayout& layout() const { return layout_; }
    void setLayout(const CollectionViewFlowLayout& layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerCell(const std::string& identifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& identifier) {
        registerCell(identifier, [identifier] { return std::make_shared<Cell>(identifier); });
    }
    // A cell from the identifier's pool or a new one of its prototype; null
    // when the identifier is unknown.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier);

    void reloadData();
    std::size_t numberOfSections();
    std::size_t numberOfItems(std::size_t section);
    Rect rectForItem(IndexPath indexPath);
    std::optional<IndexPath> indexPathForItem(Point point);
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;

    void selectItem(IndexPath indexPath);
    void deselectItem(IndexPath indexPath);
    std::optional<IndexPath> selectedItem() const { return selected_; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    void reloadIfNeeded();
    void computeGeometry();
    void recycle(std::shared_ptr<CollectionViewCell> cell);
    void layoutCells();

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    CellReusePool<CollectionViewCell> reusePool_;
    std::vector<double> sectionTops_;
    std::vector<std::size_t> itemCounts_;
    double geometryWidth_ = -1;
    bool needsReload_ = true;
    std::uint64_t generation_ = 0;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells_;
    std::optional<IndexPath> selected_;
    Point touchStart_;
};

} // namespace ui
