#pragma once

#include "platform/ui/View.h"

#include "platform/base/RunLoop.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class ActivityIndicatorView;
class Label;

// A notice over a view: a rounded box with a spinner, an image or nothing
// but text, a label and a detail label, optionally dimming what is behind
// it. Shown and hidden with a fade of 0.3 s on the main queue's clock; it
// can hide itself after a delay and leave its superview when hidden. While
// shown it takes the touches over its whole view.
class ProgressHud : public View {
public:
    enum class Mode { indeterminate, customView, text };
    static constexpr double fadeDuration = 0.3;

    // A new HUD over the view's bounds, added to it and shown.
    static std::shared_ptr<ProgressHud> showHUDAddedTo(View& view, bool animated);
    // Hides the front-most HUD of the view; false when there is none.
    static bool hideHUDForView(View& view, bool animated);
    static std::shared_ptr<ProgressHud> HUDForView(const View& view);
    // The front-most shown HUD on any visible window.
    static std::shared_ptr<ProgressHud> visibleHud();
    // Hides every shown HUD on every window at once, without a fade.
    static void hideAll();

    explicit ProgressHud(const Rect& frame);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::string& labelText() const;
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const;
    void setDetailsLabelText(std::string text);
    Font labelFont() const;
    void setLabelFont(const Font& font);
    Font detailsLabelFont() const;
    void setDetailsLabelFont(const Font& font);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    // The box's colour (black at 0.8 unless set).
    Color color() const { return color_; }
    void setColor(const Color& color);
    // The rounded box that shows the notice.
    const std::shared_ptr<View>& box() const { return box_; }
    // Moves the box from the centre.
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    // Shown at once, or, while HUDs are held and this one is outside the
    // front view, when the hold is released (OverlayHold). A hide asked for
    // meanwhile applies to the waiting HUD: at once it never shows, after a
    // delay the delay counts from its showing.
    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shown and not on its way out.
    bool isShown() const { return shown_; }
    // Shows a HUD that waits (the hold's release).
    void showWaiting();

    void layoutSubviews() override;

private:
    struct DelayedHide {
        bool animated;
        double delay;
    };

    void appear(bool animated);
    void done();

    Mode mode_ = Mode::indeterminate;
    std::shared_ptr<View> box_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> details_;
    std::shared_ptr<View> customView_;
    bool dimBackground_ = false;
    Color color_ = Color::white(0, 0.8);
    double yOffset_ = 0;
    bool removeOnHide_ = false;
    bool shown_ = false;
    bool waiting_ = false;
    bool waitingAnimated_ = false;
    std::optional<DelayedHide> hideAfterWaiting_;
    base::DelayedCall delayedHide_;
    std::uint64_t generation_ = 0;
};

} // namespace ui
