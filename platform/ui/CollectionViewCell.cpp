/*
 * Builds a 50 by 50 cell holding a content view of the same size as a subview.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 50, 50}), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 50, 50})) {
    addSubview(contentView_);
}

} // namespace ui
