#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TabBarItem;

// The bar at the bottom of a tab bar controller: one button per tab item,
// side by side, with the item's image above its title (the selected image
// on the selected tab) and a badge over the ones with a badge. Images keep
// their own colours only when they say so; others take the title colour of
// their tab's state. The bar draws its background image over its colour and
// its shadow image just above its top edge (a hairline when it has none).
// A tap on a button reports the index.
class TabBar : public View {
public:
    static constexpr double height = 49;

    TabBar();

    // The items shown; the bar listens to their changes while it shows them.
    void setItems(std::vector<TabBarItem*> items);
    void setSelectedIndex(std::optional<std::size_t> index);
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void setTapHandler(std::function<void(std::size_t)> handler) { tapped_ = std::move(handler); }

    const ImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(ImagePtr image);
    const ImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(ImagePtr image);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    // The title colours of the normal and the selected state, and the font.
    void setTitleColor(Color color, unsigned state);
    void setTitleFont(Font font);

    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    // The badge of a tab (null when it shows none).
    std::shared_ptr<Label> badgeLabel(std::size_t index) const;

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    void reload();

    std::vector<TabBarItem*> items_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<Label>> badges_;
    std::optional<std::size_t> selected_;
    std::function<void(std::size_t)> tapped_;
    ImagePtr backgroundImage_;
    ImagePtr shadowImage_;
    bool translucent_ = true;
    Color titleColor_ = Color::grayColor();
    Color selectedTitleColor_ = Color::tintColor();
    Font titleFont_ = Font::system(10);
};

} // namespace ui
