#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

// A screen whose view is a collection view with the given flow layout, with
// the screen as its data source and delegate.
class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    explicit CollectionViewController(CollectionViewFlowLayout layout = {});

    // The collection view; loads the view when needed.
    std::shared_ptr<CollectionView> collectionView();

    void loadView() override;

    // No items until a subclass says otherwise.
    std::size_t numberOfItems(CollectionView& view, std::size_t section) override;
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath indexPath) override;

private:
    CollectionViewFlowLayout layout_;
};

} // namespace ui
