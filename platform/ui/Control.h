#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// States of a control, combined as bits; `normal` is no bit.
enum ControlState : unsigned {
    controlStateNormal = 0,
    controlStateHighlighted = 1u << 0,
    controlStateDisabled = 1u << 1,
    controlStateSelected = 1u << 2,
};

// Events of a control, combined as bits.
enum ControlEvent : unsigned {
    controlEventTouchDown = 1u << 0,
    controlEventTouchDragInside = 1u << 2,
    controlEventTouchDragOutside = 1u << 3,
    controlEventTouchUpInside = 1u << 6,
    controlEventTouchUpOutside = 1u << 7,
    controlEventTouchCancel = 1u << 8,
    controlEventValueChanged = 1u << 12,
    controlEventEditingDidBegin = 1u << 16,
    controlEventEditingChanged = 1u << 17,
    controlEventEditingDidEnd = 1u << 18,
    controlEventEditingDidEndOnExit = 1u << 19,
};

enum class ContentHorizontalAlignment { center, left, right, fill };

// A view that turns touches into events for its actions: touch-down when
// the finger goes down, touch-up-inside or -outside when it lifts. A
// disabled control takes no touches. A control is not a tap: tap
// recognisers of the views around it do not take its touches.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    using View::View;

    void addAction(unsigned events, Action action);
    // An action on a target held weakly: it stops when the target is gone.
    template <class T, class Sender = Control>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Sender&), unsigned events) {
        std::weak_ptr<T> weak = target;
        addAction(events, [weak, method](Control& sender) {
            if (auto self = weak.lock()) ((*self).*method)(static_cast<Sender&>(sender));
        });
    }
    void removeAllActions() { actions_.clear(); }
    // Calls the actions registered for any of the events, in order.
    void sendActions(unsigned events);
    bool hasActions(unsigned events) const;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return alignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);

    bool acceptsTouches() const override { return View::acceptsTouches() && enabled_; }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // After any change of enabled, selected or highlighted.
    virtual void stateDidChange() {}

private:
    struct Registered {
        unsigned events;
        Action action;
    };
    std::vector<Registered> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    ContentHorizontalAlignment alignment_ = ContentHorizontalAlignment::center;
};

} // namespace ui
