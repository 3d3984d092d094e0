#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // The user pressed a button; the alert is dismissed right after.
    virtual void alertViewClickedButton(AlertView& alert, std::int64_t index) { (void)alert, (void)index; }
    // The alert is gone, after a press or a dismissal from code.
    virtual void alertViewDidDismiss(AlertView& alert, std::int64_t index) { (void)alert, (void)index; }
};

// A box over everything in the alert window, asking the user to press one
// of its buttons. The cancel button, when there is one, has index 0; the
// other buttons follow in the order they were given. Showing it keeps it
// alive until it is dismissed; a newer alert covers an older one, which
// shows again when the newer one goes. Dismissing from code tells the
// delegate only that the alert is gone, not of a press.
class AlertView : public View {
public:
    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }

    // The index of the new button.
    std::int64_t addButtonWithTitle(std::string title);
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(titles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
    std::int64_t cancelButtonIndex() const { return cancelIndex_; }
    // The button that presses index `index` (null when out of range).
    std::shared_ptr<Button> buttonAtIndex(std::int64_t index) const;

    // Shown at once, or queued while alerts are held (OverlayHold).
    void show();
    bool isVisible() const { return visible_; }
    // An alert that must be answered (an offer with no way out but its
    // action): closing everything while alerts are held queues it again, and
    // dropping what is held keeps it.
    bool mustBeAnswered() const { return mustBeAnswered_; }
    void setMustBeAnswered(bool must) { mustBeAnswered_ = must; }
    void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

    // The alerts on screen, oldest first, and the one in front.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> frontAlert();
    // Dismisses every alert and sheet on screen, newest first, as from code:
    // no button's action runs; each delegate hears only that its alert is
    // gone (with the cancel index). While alerts are held, one that must be
    // answered is queued again instead, and its delegate hears nothing.
    static void dismissAll();
    // Dismisses every alert without telling anyone and ends any hold (tests).
    static void resetForTesting();

    void layoutSubviews() override;

protected:
    void pressed(std::int64_t index);
    void setCancelButtonIndex(std::int64_t index) { cancelIndex_ = index; }
    // Rebuilds the box's buttons from the titles.
    void rebuildButtons();
    View& box() const { return *box_; }
    Label& titleLabel() const { return *titleLabel_; }

    std::vector<std::string> titles_;

private:
    void dismiss(std::int64_t index, bool tellDelegate);
    // Takes the alert off the screen; the one beneath shows again.
    void takeOff();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::int64_t cancelIndex_ = -1;
    bool visible_ = false;
    bool mustBeAnswered_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace ui
