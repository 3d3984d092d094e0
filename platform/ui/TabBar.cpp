/*
 * Draws a tab bar from TabBarItem pointers it does not own. setItems gives each item a change
 * handler that rebuilds the bar. reload throws away and recreates one button and an optional badge
 * label per item whenever the items, selection, colours or font change. layoutSubviews shares the
 * width equally. badges_ runs parallel to buttons_, with null where an item has no badge, so one
 * index addresses both; a tap reports that index to tapped_.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ImagePainter.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarItem.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double badgeHeight = 18;

// Tab images are drawn in their tab's colour unless they keep their own.
ImagePtr tabImage(const ImagePtr& image) {
    // Only images in automatic mode become templates, so they take the tab's tint; images with
    // another mode set keep their own colours.
    if (!image || image->renderingMode() != Image::RenderingMode::automatic) return image;
    return image->withRenderingMode(Image::RenderingMode::alwaysTemplate);
}

} // namespace

TabBar::TabBar() { setBackgroundColor(Color::white(0.97)); }

void TabBar::setBackgroundImage(ImagePtr image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void TabBar::setShadowImage(ImagePtr image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}

void TabBar::setItems(std::vector<TabBarItem*> items) {
    // Handlers on the old items are cleared so they no longer rebuild this bar.
    for (TabBarItem* item : items_) item->setChangeHandler({});
    items_ = std::move(items);
    std::weak_ptr<TabBar> weak = std::static_pointer_cast<TabBar>(sharedSelf());
    for (TabBarItem* item : items_)
        item->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->reload();
        });
    // A selection past the new end is dropped. Example: index 3 with two items leaves no
    // selection.
    if (selected_ && *selected_ >= items_.size()) selected_.reset();
    reload();
}

void TabBar::setSelectedIndex(std::optional<std::size_t> index) {
    // The index is not range-checked; one past the end matches no button, so none shows as
    // selected.
    selected_ = index;
    reload();
}

void TabBar::setTitleColor(Color color, unsigned state) {
    (state & controlStateSelected ? selectedTitleColor_ : titleColor_) = color;
    reload();
}

void TabBar::setTitleFont(Font font) {
    titleFont_ = font;
    reload();
}

std::shared_ptr<Label> TabBar::badgeLabel(std::size_t index) const {
    return index < badges_.size() ? badges_[index] : nullptr;
}

void TabBar::reload() {
    for (const auto& button : buttons_) button->removeFromSuperview();
    for (const auto& badge : badges_)
        if (badge) badge->removeFromSuperview();
    buttons_.clear();
    badges_.clear();
    std::weak_ptr<TabBar> weak = std::static_pointer_cast<TabBar>(sharedSelf());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TabBarItem& item = *items_[i];
        auto button = std::make_shared<TabBarButton>();
        button->setTitle(item.title(), controlStateNormal);
        button->setTitleColor(titleColor_, controlStateNormal);
        button->setTitleColor(selectedTitleColor_, controlStateSelected);
        button->titleLabel()->setFont(titleFont_);
        button->setImage(tabImage(item.image()), controlStateNormal);
        button->setImage(tabImage(item.selectedImage()), controlStateSelected);
        // An empty optional compares unequal to every index, so with no selection no button is
        // selected.
        button->setSelected(selected_ == i);
        // The tint follows the title colour so template images match their title.
        button->setTintColor(selected_ == i ? selectedTitleColor_ : titleColor_);
        button->addAction(controlEventTouchUpInside, [weak, i](Control&) {
            auto bar = weak.lock();
            if (bar && bar->tapped_) {
                // The handler is copied before the call, so the function being run is not tapped_
                // itself if it is replaced during the call.
                auto handler = bar->tapped_;
                handler(i);
            }
        });
        addSubview(button);
        buttons_.push_back(button);
        std::shared_ptr<Label> badge;
        if (item.badgeValue()) {
            badge = std::make_shared<Label>();
            badge->setText(*item.badgeValue());
            badge->setFont(Font::system(13));
            badge->setTextColor(Color::whiteColor());
            badge->setBackgroundColor(Color::redColor());
            badge->layer().setCornerRadius(badgeHeight / 2);
            badge->setTextAlignment(TextAlignment::center);
            badge->setUserInteractionEnabled(false);
            addSubview(badge);
        }
        // A null is pushed for an item without a badge to keep badges_ in step with buttons_.
        badges_.push_back(badge);
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    const Rect b = bounds();
    // Example: width 375 with five tabs gives 75 points per tab.
    const double width = b.size.width / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const double x = width * static_cast<double>(i);
        buttons_[i]->setFrame({x, 0, width, b.size.height});
        if (const auto& badge = badges_[i]) {
            const Size s = badge->sizeThatFits({width, badgeHeight});
            // At least badgeHeight wide, so short text gives a circle; longer text gets 10 points
            // of padding.
            const double w = std::max(badgeHeight, s.width + 10);
            // The badge starts 6 points right of the tab's centre, 2 from the top. Example: tab 1
            // of width 75 puts it at x 75 + 37.5 + 6 = 118.5.
            badge->setFrame({x + width / 2 + 6, 2, w, badgeHeight});
        }
    }
}

void TabBar::draw(Canvas& canvas, const Rect& rect) {
    if (backgroundImage_) ImagePainter::draw(canvas, backgroundImage_, rect, tintColor());
    if (shadowImage_) {
        const double h = shadowImage_->size().height;
        // The shadow image sits just above the top edge of the drawn rect, as tall as the image.
        ImagePainter::draw(canvas, shadowImage_, {rect.minX(), rect.minY() - h, rect.size.width, h}, tintColor());
    } else {
        // Without a shadow image, a half-point dark line at 0.3 alpha marks the top edge.
        canvas.setFillColor(Color::white(0, 0.3));
        canvas.fillRect({rect.minX(), rect.minY(), rect.size.width, 0.5});
    }
}

} // namespace ui
