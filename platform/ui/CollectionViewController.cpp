/*
 * Makes the collection view on demand with the stored layout, sized to the main screen. The
 * controller is wired to it as both data source and delegate. By default it answers with no items
 * and plain cells, so the view starts empty.
 */
#include "platform/ui/CollectionViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

CollectionViewController::CollectionViewController(CollectionViewFlowLayout layout) : layout_(layout) {}

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
    return std::dynamic_pointer_cast<CollectionView>(view());
}

void CollectionViewController::loadView() {
    auto collection = std::make_shared<CollectionView>(Screen::main().bounds(), layout_);
    auto self = std::dynamic_pointer_cast<CollectionViewController>(sharedSelf());
    // Weak references let the view reach the controller without owning it.
    collection->setDataSource(std::weak_ptr<CollectionViewDataSource>(self));
    collection->setDelegate(std::weak_ptr<CollectionViewDelegate>(self));
    setView(std::move(collection));
}

std::size_t CollectionViewController::numberOfItems(CollectionView&, std::size_t) { return 0; }

std::shared_ptr<CollectionViewCell> CollectionViewController::cellForItem(CollectionView&, IndexPath) {
    return std::make_shared<CollectionViewCell>();
}

} // namespace ui
