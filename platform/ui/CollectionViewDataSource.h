#pragma once

#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <memory>

namespace ui {

class CollectionView;
class CollectionViewCell;

// What a collection view shows; a cell is asked only when its item comes
// into view.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual std::size_t numberOfSections(CollectionView& view) { (void)view; return 1; }
    virtual std::size_t numberOfItems(CollectionView& view, std::size_t section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath indexPath) = 0;
};

} // namespace ui
