#pragma once

#include "platform/ui/Geometry.h"

#include <cstddef>

namespace ui {

// A grid of items of one size, in rows from the top, as many columns as the
// width takes. The items of a row are spread so that the row fills the
// width between the section insets (the spacing between them never falls
// below the minimum); a single column is centred.
struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;

    std::size_t columns(double width) const;
    // The spacing between the items of a row at this width.
    double interitemSpacing(double width) const;
    // The frame of item `index` of a section whose top is `sectionTop`.
    Rect frameForItem(std::size_t index, double width, double sectionTop) const;
    // The height of a section of `count` items (insets included; 0 when empty).
    double sectionHeight(std::size_t count, double width) const;
};

} // namespace ui
