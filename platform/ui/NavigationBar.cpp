/*
 * Builds and lays out a navigation bar's contents from the top controller's navigation item.
 * showItems records the top and previous controllers weakly and subscribes to the top item's
 * changes. Every change rebuilds all content through reload, which removes the old subviews, makes
 * fresh buttons and a back button when needed, then lays them out at once. Colours and fonts come
 * from a shared Appearance unless set on the bar itself, which is tracked by bits in customised_,
 * and they are read again when the bar enters a window.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

// Distance from the bar's edges to the outermost buttons, and between neighbouring buttons, in
// points.
constexpr double margin = 8;
constexpr double spacing = 8;

// The back button's chevron, drawn once with room after it for the title;
// a template, so it takes the bar's tint.
const ImagePtr& backChevron() {
    // A function-local static, so the image is drawn on the first call only and then shared by
    // every bar.
    static const ImagePtr chevron = [] {
        ImageContext context({19, 22}, false, 2);
        Canvas& c = context.canvas();
        c.setStrokeColor(Color::blackColor());
        c.setLineWidth(3);
        c.setLineCap(LineCap::round);
        c.setLineJoin(LineJoin::round);
        c.moveTo({11, 2});
        c.lineTo({2, 11});
        c.lineTo({11, 20});
        c.strokePath();
        return context.image()->withRenderingMode(Image::RenderingMode::alwaysTemplate);
    }();
    return chevron;
}

} // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    // One Appearance for the whole process; a bar reads it only in applyAppearance, that is, when
    // made and on entering a window.
    static Appearance shared;
    return shared;
}

NavigationBar::NavigationBar() : titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setTextAlignment(TextAlignment::center);
    applyAppearance();
}

void NavigationBar::applyAppearance() {
    const Appearance& a = appearance();
    // Remembered so that the superview's layout is redone only when translucency actually changes.
    const bool wasTranslucent = translucent_;
    // Each property comes from the shared appearance only while its customised_ bit is clear, so a
    // value set on the bar survives later appearance changes.
    if (!(customised_ & barTintSet)) barTintColor_ = a.barTintColor;
    if (!(customised_ & tintSet)) tintColor_ = a.tintColor;
    if (!(customised_ & translucentSet)) translucent_ = a.translucent;
    if (!(customised_ & titleSet)) {
        titleColor_ = a.titleColor;
        titleFont_ = a.titleFont;
    }
    // No bar tint falls back to a near-white background.
    setBackgroundColor(barTintColor_ ? barTintColor_ : std::optional<Color>(Color::white(0.97)));
    titleLabel_->setFont(titleFont_);
    titleLabel_->setTextColor(titleColor_);
    // reload rebuilds the buttons so that they take the current tint colour.
    reload();
    // Whether the content lies under the bar depends on its translucency.
    if (translucent_ != wasTranslucent)
        if (View* parent = superview()) parent->setNeedsLayout();
}

void NavigationBar::didMoveToWindow() {
    // The appearance is read on entering a window, not on leaving one (when window() is null), so
    // changes made after the bar was built still take effect.
    if (window()) applyAppearance();
}

void NavigationBar::setBarTintColor(std::optional<Color> color) {
    customised_ |= barTintSet;
    barTintColor_ = color;
    setBackgroundColor(color ? color : std::optional<Color>(Color::white(0.97)));
}

void NavigationBar::setTintColor(Color color) {
    customised_ |= tintSet;
    tintColor_ = color;
    // The existing buttons were made with the old tint, so they are rebuilt.
    reload();
}

void NavigationBar::setTranslucent(bool translucent) {
    // The bit is set even when the value is unchanged, so after any call the appearance no longer
    // decides translucency.
    customised_ |= translucentSet;
    if (translucent == translucent_) return;
    translucent_ = translucent;
    if (View* parent = superview()) parent->setNeedsLayout();
}

void NavigationBar::setTitleTextAttributes(Color color, Font font) {
    customised_ |= titleSet;
    titleColor_ = color;
    titleFont_ = font;
    titleLabel_->setTextColor(color);
    titleLabel_->setFont(font);
    // A new font can change the title's fitting size, so layout is redone.
    setNeedsLayout();
}

void NavigationBar::showItems(const std::shared_ptr<ViewController>& top,
                              const std::shared_ptr<ViewController>& previous) {
    // Stops the previous top item from rebuilding this bar. This is skipped when the same
    // controller is shown again, because its handler is replaced just below.
    if (auto old = top_.lock(); old && old != top) old->navigationItem().setChangeHandler({});
    top_ = top;
    previous_ = previous;
    if (top) {
        // Weak capture, so the handler stored on the item does not keep the bar alive.
        std::weak_ptr<NavigationBar> weak = std::static_pointer_cast<NavigationBar>(sharedSelf());
        top->navigationItem().setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->reload();
        });
    }
    reload();
}

void NavigationBar::clearContent() {
    titleLabel_->removeFromSuperview();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_.reset();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    for (const auto& b : leftButtons_) b->removeFromSuperview();
    for (const auto& b : rightButtons_) b->removeFromSuperview();
    leftButtons_.clear();
    rightButtons_.clear();
}

// Every call makes a new button. The item learns of it through setButton, and taps reach the item
// through a weak pointer. An item with an image shows only the image, with its title cleared.
std::shared_ptr<Button> NavigationBar::makeButton(const std::shared_ptr<BarButtonItem>& item) {
    auto button = std::make_shared<Button>(Button::Type::system);
    button->setTitleColor(tintColor_, controlStateNormal);
    button->setTintColor(tintColor_);
    item->setButton(button);
    button->setTitle(item->image() ? std::nullopt : std::optional<std::string>(item->title()), controlStateNormal);
    button->setImage(item->image(), controlStateNormal);
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(controlEventTouchUpInside, [weak](Control&) {
        if (auto it = weak.lock()) it->trigger();
    });
    // Sized here because layoutSubviews places each button by its current bounds.
    button->sizeToFit();
    addSubview(button);
    return button;
}

void NavigationBar::reload() {
    // Everything is thrown away and rebuilt, so buttons fetched through leftButtons() or
    // backButton() before a reload are no longer in the bar.
    clearContent();
    auto top = top_.lock();
    // With no top controller, or one already destroyed, the bar stays empty.
    if (!top) return;
    const NavigationItem& item = top->navigationItem();
    if (item.titleView()) {
        titleView_ = item.titleView();
        addSubview(titleView_);
    } else {
        titleLabel_->setText(item.title());
        addSubview(titleLabel_);
    }
    for (const auto& left : item.leftBarButtonItems()) leftButtons_.push_back(makeButton(left));
    for (const auto& right : item.rightBarButtonItems()) rightButtons_.push_back(makeButton(right));
    auto previous = previous_.lock();
    if (previous && leftButtons_.empty() && !item.hidesBackButton()) {
        const auto& backItem = previous->navigationItem().backBarButtonItem();
        std::string title = backItem ? backItem->title() : previous->navigationItem().title();
        // Example: the screen beneath is titled Inbox and has no back item, so the button reads
        // Inbox beside the chevron. An empty title with no back image falls back to the text Back.
        if (title.empty() && !(backItem && backItem->image())) title = "Back";
        backButton_ = std::make_shared<Button>(Button::Type::system);
        backButton_->setTitleColor(tintColor_, controlStateNormal);
        backButton_->setTintColor(tintColor_);
        backButton_->setTitle(title, controlStateNormal);
        backButton_->setImage(backItem && backItem->image() ? backItem->image() : backChevron(), controlStateNormal);
        std::weak_ptr<NavigationBar> weak = std::static_pointer_cast<NavigationBar>(sharedSelf());
        backButton_->addAction(controlEventTouchUpInside, [weak](Control&) {
            auto bar = weak.lock();
            // The action is copied before the call so it stays alive even if it replaces itself
            // through setBackAction.
            if (bar && bar->backAction_) {
                auto action = bar->backAction_;
                action();
            }
        });
        backButton_->sizeToFit();
        addSubview(backButton_);
    }
    setNeedsLayout();
    // Laid out at once so the new buttons have frames right after a reload.
    layoutIfNeeded();
}

void NavigationBar::draw(Canvas& canvas, const Rect& rect) {
    const auto colour = backgroundColor();
    if (!colour || !window()) return;
    // The bar's top in window coordinates. Example: a bar 20 points below the window's top, with
    // the status bar at least that tall, gives gap 20, and the 20-point strip above rect is
    // filled. A gap of zero or less, or one taller than the status bar, draws nothing.
    const double gap = convertRectTo(bounds(), nullptr).minY();
    if (gap <= 0 || gap > NavigationController::statusBarHeight) return;
    canvas.setFillColor(*colour);
    canvas.fillRect({rect.minX(), rect.minY() - gap, rect.size.width, gap});
}

void NavigationBar::drawOverlay(Canvas& canvas, const Rect& rect) {
    canvas.setFillColor(Color::white(0, 0.3));
    // A half-point strip inside the bottom edge of rect.
    canvas.fillRect({rect.minX(), rect.maxY() - 0.5, rect.size.width, 0.5});
}

void NavigationBar::layoutSubviews() {
    const Rect b = bounds();
    // Buttons pack from the left edge, the back button first, then the left items, each centred
    // vertically; afterwards left lies one spacing past the last button.
    double left = margin;
    auto place = [&](const std::shared_ptr<Button>& button) {
        const Size s = button->bounds().size;
        button->setFrame({left, (b.size.height - s.height) / 2, s.width, s.height});
        left += s.width + spacing;
    };
    if (backButton_) place(backButton_);
    for (const auto& button : leftButtons_) place(button);
    double right = b.size.width - margin;
    // Right items are placed from the right edge inward, so the first item sits closest to the
    // edge.
    for (const auto& button : rightButtons_) {
        const Size s = button->bounds().size;
        right -= s.width;
        button->setFrame({right, (b.size.height - s.height) / 2, s.width, s.height});
        right -= spacing;
    }
    // The title keeps to the middle, clear of the buttons on both sides.
    const double side = std::max(left, b.size.width - right);
    // Example: width 320, left ends at 80, right ends at 260 (60 from the edge). side is then 80
    // and the title gets 160 points centred, rather than spreading into the wider free space on
    // one side.
    const double width = std::max(0.0, b.size.width - 2 * side);
    View& title = titleView_ ? *titleView_ : static_cast<View&>(*titleLabel_);
    // A custom title view keeps its own size, only cut to the room available; the label is asked
    // for its fitting size within that room.
    Size s = titleView_ ? titleView_->bounds().size : titleLabel_->sizeThatFits({width, b.size.height});
    s.width = std::min(s.width, width);
    s.height = std::min(s.height, b.size.height);
    title.setFrame({(b.size.width - s.width) / 2, (b.size.height - s.height) / 2, s.width, s.height});
}

} // namespace ui
