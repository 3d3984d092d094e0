#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class ViewController;

// The bar at the top of a navigation controller. It shows the navigation
// item of the top screen: the title (or its title view), the left and
// right bar button items as buttons, and, when a screen lies beneath and
// the top screen has no left item and does not hide it, a back button
// titled after the screen beneath (its back item's title, else its title).
class NavigationBar : public View {
public:
    static constexpr double height = 44;

    // How bars look unless told otherwise: a bar takes these values when it
    // is made and again when it enters a window, except those set on the
    // bar itself (so an app may set them while its first bar is loading).
    struct Appearance {
        std::optional<Color> barTintColor;
        Color tintColor = Color::tintColor();
        bool translucent = true;
        Color titleColor = Color::blackColor();
        Font titleFont = Font::boldSystem(17);
    };
    static Appearance& appearance();

    NavigationBar();

    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    void setTitleTextAttributes(Color color, Font font);

    // Shows the item of `top`, with a back button to `previous` when given.
    void showItems(const std::shared_ptr<ViewController>& top, const std::shared_ptr<ViewController>& previous);
    // Tapping the back button calls this.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // What the bar shows now.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    std::shared_ptr<Button> backButton() const { return backButton_; }
    const std::vector<std::shared_ptr<Button>>& leftButtons() const { return leftButtons_; }
    const std::vector<std::shared_ptr<Button>>& rightButtons() const { return rightButtons_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;
    // A bar right under the status bar (its top at most that far below its
    // window's top) reaches up behind the status bar with its colour, as a
    // bar attached to the top of the screen does.
    void draw(Canvas& canvas, const Rect& rect) override;
    // The hairline along the bar's bottom edge.
    void drawOverlay(Canvas& canvas, const Rect& rect) override;

private:
    enum Customised : unsigned { barTintSet = 1, tintSet = 2, translucentSet = 4, titleSet = 8 };

    void applyAppearance();
    void reload();
    std::shared_ptr<Button> makeButton(const std::shared_ptr<BarButtonItem>& item);
    void clearContent();

    unsigned customised_ = 0;
    std::optional<Color> barTintColor_;
    Color tintColor_;
    bool translucent_ = true;
    Color titleColor_;
    Font titleFont_;

    std::weak_ptr<ViewController> top_;
    std::weak_ptr<ViewController> previous_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<Button>> leftButtons_;
    std::vector<std::shared_ptr<Button>> rightButtons_;
};

} // namespace ui
