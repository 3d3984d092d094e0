/*
 * Derives grid geometry from the item size, spacings, section insets and a width. columns fixes
 * how many items fit a row, and spacing, frames and section heights are computed from that same
 * count, so they agree at any width.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::size_t CollectionViewFlowLayout::columns(double width) const {
    const double available = width - sectionInset.left - sectionInset.right;
    if (itemSize.width <= 0 || available < itemSize.width) return 1;
    // n items need n widths and n−1 gaps, so adding one gap to the space gives n whole pitches;
    // e.g. width 130, item 50, spacing 10 and zero insets give floor(140/60) = 2.
    const double fit = std::floor((available + minimumInteritemSpacing) / (itemSize.width + minimumInteritemSpacing));
    return static_cast<std::size_t>(std::max(1.0, fit));
}

double CollectionViewFlowLayout::interitemSpacing(double width) const {
    const std::size_t n = columns(width);
    if (n < 2) return 0;
    const double available = width - sectionInset.left - sectionInset.right;
    // Leftover width is spread over the gaps: at width 130 with two columns, (130 − 100) / 1 = 30.
    return std::max(minimumInteritemSpacing, (available - double(n) * itemSize.width) / double(n - 1));
}

Rect CollectionViewFlowLayout::frameForItem(std::size_t index, double width, double sectionTop) const {
    const std::size_t n = columns(width);
    const std::size_t row = index / n, column = index % n;
    double x = sectionInset.left + double(column) * (itemSize.width + interitemSpacing(width));
    if (n == 1) x = sectionInset.left + (width - sectionInset.left - sectionInset.right - itemSize.width) / 2;
    const double y = sectionTop + sectionInset.top + double(row) * (itemSize.height + minimumLineSpacing);
    return {x, y, itemSize.width, itemSize.height};
}

double CollectionViewFlowLayout::sectionHeight(std::size_t count, double width) const {
    if (count == 0) return 0;
    const std::size_t n = columns(width);
    // Rounds up, so a partial last row counts as a row.
    const std::size_t rows = (count + n - 1) / n;
    return sectionInset.top + double(rows) * itemSize.height + double(rows - 1) * minimumLineSpacing +
           sectionInset.bottom;
}

} // namespace ui
