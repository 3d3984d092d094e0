#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { (void)recognizer; return true; }
};

// Watches the touches that begin on its view or inside it, alongside the
// views themselves, and calls its actions when it recognises its gesture.
// Before it begins, its view (and the touched view) and its delegate may
// refuse. Once it has begun, the touched view gets touchesCancelled and no
// more of those touches.
class GestureRecognizer : public base::Object {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    // Where the (last) touch is, in `view`'s coordinates.
    Point locationInView(const View* view) const;

    // Called by the window's touch dispatch.
    virtual void touchesBegan(const TouchSet& touches) = 0;
    virtual void touchesMoved(const TouchSet& touches) = 0;
    virtual void touchesEnded(const TouchSet& touches) = 0;
    virtual void touchesCancelled(const TouchSet& touches);
    // Back to `possible` when the touches are over.
    virtual void reset();
    // The dispatch makes recognisers still waiting fail once another has
    // begun.
    void fail() { if (state_ == State::possible) state_ = State::failed; }
    bool hasBegun() const { return state_ == State::began || state_ == State::changed || state_ == State::ended; }

    // Set by the view when the recogniser is added or removed.
    void setView(View* view) { view_ = view; }

protected:
    // Asks the view and the delegate; false makes the recogniser fail.
    bool shouldBegin();
    // Moves to the state and calls the actions for every state but failed.
    void setState(State state);
    void remember(const TouchSet& touches);
    Point startInWindow() const { return start_; }
    Point lastInWindow() const { return last_; }

private:
    std::vector<Action> actions_;
    State state_ = State::possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::shared_ptr<Touch> touch_;
    Point start_;
    Point last_;
};

} // namespace ui
