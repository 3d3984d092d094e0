/*
 * Stacks a tab's image above its title and centres the pair in the tab, adding a small gap only
 * when both are shown.
 */
#include "platform/ui/TabBarButton.h"

#include <algorithm>

namespace ui {
namespace {
constexpr double gap = 2;
} // namespace

// The image and the title one above the other, the pair centred in the tab.
void TabBarButton::layoutSubviews() {
    const Rect b = bounds();
    const ImagePtr image = imageView()->isHidden() ? nullptr : imageView()->image();
    const Size imageSize = image ? image->size() : Size{};
    const Label& title = *titleLabel();
    Size titleSize = title.isHidden() ? Size{} : title.sizeThatFits(b.size);
    titleSize.width = std::min(titleSize.width, b.size.width);
    // Hidden parts count as zero size; an image 30 high and a title 12 high give 44, so in a
    // 49-high tab the image starts at 2.5 and the title at 34.5.
    const double total = imageSize.height + titleSize.height + (image && !title.isHidden() ? gap : 0);
    const double top = std::max(0.0, (b.size.height - total) / 2);
    imageView()->setFrame({(b.size.width - imageSize.width) / 2, top, imageSize.width, imageSize.height});
    titleLabel()->setFrame({(b.size.width - titleSize.width) / 2, top + total - titleSize.height, titleSize.width,
                            titleSize.height});
}

} // namespace ui
