/*
 * Builds a rounded box holding a spinner, a label and a details label; layoutSubviews stacks them
 * and centres the box. Moves the HUD between hidden, waiting and shown. show either defers
 * (OverlayHold holds it and waiting_ is set) or appears by fading alpha to 1. hide fades to 0, and
 * done then removes the HUD from its superview when asked to. A generation counter, bumped by each
 * appear and hide, lets a finished fade-out tell whether it was overtaken. The static helpers find
 * HUDs among a view's subviews or across the application's windows.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/OverlayHold.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>

namespace ui {
namespace {

constexpr double margin = 20;

} // namespace

ProgressHud::ProgressHud(const Rect& frame)
    : View(frame),
      box_(std::make_shared<View>()),
      spinner_(std::make_shared<ActivityIndicatorView>(Rect{0, 0, 37, 37})),
      label_(std::make_shared<Label>()),
      details_(std::make_shared<Label>()) {
    // Starts transparent; only appear makes it visible.
    setAlpha(0);
    box_->setBackgroundColor(color_);
    box_->layer().setCornerRadius(10);
    spinner_->setColor(Color::whiteColor());
    spinner_->startAnimating();
    label_->setFont(Font::boldSystem(16));
    label_->setTextColor(Color::whiteColor());
    label_->setTextAlignment(TextAlignment::center);
    details_->setFont(Font::boldSystem(12));
    details_->setTextColor(Color::whiteColor());
    details_->setTextAlignment(TextAlignment::center);
    details_->setNumberOfLines(0);
    addSubview(box_);
    box_->addSubview(spinner_);
    box_->addSubview(label_);
    box_->addSubview(details_);
}

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(View& view, bool animated) {
    auto hud = std::make_shared<ProgressHud>(view.bounds());
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHud> ProgressHud::HUDForView(const View& view) {
    const auto& children = view.subviews();
    // Searches from the end of the subview list, so the last-added, front-most HUD is the one
    // found.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(*it)) return hud;
    return nullptr;
}

bool ProgressHud::hideHUDForView(View& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::shared_ptr<ProgressHud> ProgressHud::visibleHud() {
    std::shared_ptr<ProgressHud> found;
    auto search = [&](auto& self, const std::shared_ptr<View>& view) -> void {
        if (view->isHidden()) return;
        // Later finds overwrite earlier ones, so the last shown HUD in the walk, the front-most,
        // is returned. Hidden views and their whole subtrees are skipped.
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(view); hud && hud->isShown()) found = hud;
        for (const auto& child : view->subviews()) self(self, child);
    };
    for (const auto& window : Application::shared().windows()) search(search, window);
    return found;
}

void ProgressHud::hideAll() {
    std::vector<std::shared_ptr<ProgressHud>> found;
    auto search = [&](auto& self, const std::shared_ptr<View>& view) -> void {
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(view); hud && hud->isShown()) found.push_back(hud);
        for (const auto& child : view->subviews()) self(self, child);
    };
    for (const auto& window : Application::shared().windows()) search(search, window);
    // Hidden only after the walk, because a hide may remove a HUD from its superview and change
    // the lists being walked.
    for (const auto& hud : found) hud->hide(false);
}

const std::string& ProgressHud::labelText() const { return label_->text(); }
const std::string& ProgressHud::detailsLabelText() const { return details_->text(); }
Font ProgressHud::labelFont() const { return label_->font(); }
Font ProgressHud::detailsLabelFont() const { return details_->font(); }

void ProgressHud::setMode(Mode mode) {
    mode_ = mode;
    setNeedsLayout();
}

void ProgressHud::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHud::setDetailsLabelText(std::string text) {
    details_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHud::setLabelFont(const Font& font) {
    label_->setFont(font);
    setNeedsLayout();
}

void ProgressHud::setDetailsLabelFont(const Font& font) {
    details_->setFont(font);
    setNeedsLayout();
}

void ProgressHud::setCustomView(std::shared_ptr<View> view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) box_->addSubview(customView_);
    setNeedsLayout();
}

void ProgressHud::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? std::optional<Color>(Color::white(0, 0.5)) : std::nullopt);
}

void ProgressHud::setColor(const Color& color) {
    color_ = color;
    box_->setBackgroundColor(color);
}

void ProgressHud::setYOffset(double offset) {
    yOffset_ = offset;
    setNeedsLayout();
}

// Indicator (spinner or custom view, none in text mode), label, details,
// stacked and centred in the box; the box centred (plus yOffset).
void ProgressHud::layoutSubviews() {
    spinner_->setHidden(mode_ != Mode::indeterminate);
    if (customView_) customView_->setHidden(mode_ != Mode::customView);
    View* indicator = mode_ == Mode::indeterminate ? static_cast<View*>(spinner_.get())
                      : mode_ == Mode::customView  ? customView_.get()
                                                   : nullptr;
    // Caps the content so that the box, with its padding, keeps a margin from each side. In a
    // 320-wide view the content is held to 240, which makes a box 280 wide with 20 left on each
    // side.
    const double maxWidth = bounds().size.width - 4 * margin;
    const Size indicatorSize = indicator ? indicator->bounds().size : Size{};
    // Empty texts take no room, and an empty label then adds no gap either.
    const Size labelSize = label_->text().empty() ? Size{} : label_->sizeThatFits({});
    const Size detailsSize = details_->text().empty() ? Size{} : details_->sizeThatFits({});
    const double width =
        std::min(maxWidth, std::max({indicatorSize.width, labelSize.width, detailsSize.width, 0.0})) + 2 * margin;
    double y = margin;
    if (indicator) {
        indicator->setFrame({(width - indicatorSize.width) / 2, y, indicatorSize.width, indicatorSize.height});
        y += indicatorSize.height + 4;
    }
    label_->setFrame({margin, y, width - 2 * margin, labelSize.height});
    y += labelSize.height + (labelSize.height > 0 ? 4 : 0);
    details_->setFrame({margin, y, width - 2 * margin, detailsSize.height});
    y += detailsSize.height + margin;
    const Rect b = bounds();
    // Centres the box: in a 480-high view, a box 120 high sits at y 180, plus yOffset.
    box_->setFrame({(b.size.width - width) / 2, (b.size.height - y) / 2 + yOffset_, width, y});
}

void ProgressHud::show(bool animated) {
    // A show overrides any hide that is pending on the timer or queued for a waiting HUD.
    delayedHide_.cancel();
    hideAfterWaiting_.reset();
    if (!shown_) {
        // Only a HUD not yet shown can wait; one already shown simply fades in again.
        if (auto self = std::static_pointer_cast<ProgressHud>(sharedSelf()); self && OverlayHold::waits(self)) {
            waiting_ = true;
            waitingAnimated_ = animated;
            return;
        }
    }
    appear(animated);
}

void ProgressHud::showWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    // Copied out and cleared before appearing, so the queued delay is timed from this showing and
    // a later wait starts without it.
    const auto hideAfter = hideAfterWaiting_;
    hideAfterWaiting_.reset();
    appear(waitingAnimated_);
    if (hideAfter) hide(hideAfter->animated, hideAfter->delay);
}

void ProgressHud::appear(bool animated) {
    shown_ = true;
    // Invalidates the completion of any fade-out still running.
    ++generation_;
    if (animated)
        View::animate(fadeDuration, [this] { setAlpha(1); });
    else
        setAlpha(1);
}

void ProgressHud::hide(bool animated) {
    delayedHide_.cancel();
    // A waiting HUD never appeared: it is released from the hold and finished without a fade.
    if (waiting_) {
        waiting_ = false;
        hideAfterWaiting_.reset();
        OverlayHold::forget(*this);
        done();
        return;
    }
    if (!shown_) return;
    shown_ = false;
    // The completion finishes the HUD only if no appear or hide has bumped generation_ since this
    // point.
    const std::uint64_t generation = ++generation_;
    if (!animated) {
        setAlpha(0);
        done();
        return;
    }
    // The completion holds only a weak reference, so a HUD destroyed during the fade is not
    // touched.
    std::weak_ptr<ProgressHud> weak = std::static_pointer_cast<ProgressHud>(sharedSelf());
    View::animate(fadeDuration, [this] { setAlpha(0); }, [weak, generation](bool) {
        // A show in the meantime keeps the HUD.
        if (auto hud = weak.lock(); hud && hud->generation_ == generation) hud->done();
    });
}

void ProgressHud::hide(bool animated, double afterDelay) {
    if (waiting_) {
        // Queued rather than timed, so the delay counts from the showing; a later hide without a
        // delay drops it.
        hideAfterWaiting_ = DelayedHide{animated, afterDelay};
        return;
    }
    std::weak_ptr<ProgressHud> weak = std::static_pointer_cast<ProgressHud>(sharedSelf());
    // Negative delays become zero. The timer calls the immediate hide, which does nothing to a HUD
    // that is no longer shown.
    delayedHide_.start(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(std::max(0.0, afterDelay))),
                       [weak, animated] {
                           if (auto hud = weak.lock()) hud->hide(animated);
                       });
}

void ProgressHud::done() {
    // Without removeFromSuperViewOnHide, the hidden HUD stays in place at alpha 0.
    if (removeOnHide_) removeFromSuperview();
}

} // namespace ui
