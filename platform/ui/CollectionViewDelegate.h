#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;
class CollectionViewCell;

// Display and selection of a collection view; every method is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void willDisplayCell(CollectionView& view, CollectionViewCell& cell, IndexPath indexPath) {
        (void)view, (void)cell, (void)indexPath;
    }
    // A person's tap on an item; selecting from code tells nothing.
    virtual void didSelectItem(CollectionView& view, IndexPath indexPath) { (void)view, (void)indexPath; }
    virtual void didDeselectItem(CollectionView& view, IndexPath indexPath) { (void)view, (void)indexPath; }
};

} // namespace ui
