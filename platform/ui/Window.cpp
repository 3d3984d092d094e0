/*
 * Keeps one window's place in the application (shown, hidden, key), the appearance of its root
 * controller, the dirty region a renderer paints, and the dispatch of a single finger. setHidden
 * and setRootViewController both drive the root's appearance calls, but only while the window is
 * visible and owned by a shared pointer. A touch collects the enabled recognisers from the hit
 * view up to the window when it begins; after each phase afterRecognizers lets the first one to
 * begin win, fails the rest, and may take the touch from the view. endTouch clears touch_ before
 * resetting the recognisers.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace ui {

Window::Window() : Window(Screen::main().bounds()) {}

// Hidden through View::setHidden, so a new window registers nothing; with dirty_ starting true and
// dirtyRect_ covering the whole window, its first paint draws all of it.
Window::Window(const Rect& frame) : View(frame), dirtyRect_({0, 0}, frame.size) { View::setHidden(true); }

Window::~Window() = default;

void Window::setHidden(bool hidden) {
    const bool was = isHidden();
    View::setHidden(hidden);
    // Setting the same state again changes nothing and notifies no one.
    if (was == hidden) return;
    addDirtyRect(bounds());
    Compositor::noteScreenChanged();
    auto self = std::static_pointer_cast<Window>(sharedSelf());
    // A window not held by a shared pointer is neither registered nor made to notify its root.
    if (!self) return;
    if (hidden) {
        // The touch is cancelled first, so its view and recognisers hear the end while the window
        // is still registered.
        if (touch_) touchCancel();
        Application::shared().windowDidHide(*this);
    } else {
        Application::shared().windowDidShow(self);
    }
    // The controller is copied so it stays alive if a callback replaces the root.
    if (auto root = rootViewController_) {
        root->beginAppearanceTransition(!hidden, false);
        root->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    if (auto old = std::move(rootViewController_)) {
        // The old root is detached before its disappearance calls, so rootViewController() no
        // longer returns it during them; its view is removed only while it is still in this
        // window.
        rootViewController_.reset();
        old->beginAppearanceTransition(false, false);
        if (auto view = old->viewIfLoaded(); view && view->superview() == this) view->removeFromSuperview();
        old->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    auto view = rootViewController_->view();
    view->setFrame(bounds());
    // Index 0 puts the root's view behind any other subview of the window.
    insertSubview(view, 0);
    // A hidden window shows its root's view but lets it appear only when the window is shown.
    if (isHidden()) return;
    auto root = rootViewController_;
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
}

void Window::didAddSubview(View* subview) {
    if (subview) Toast::windowDidAddSubview(*this, *subview);
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    if (auto self = std::static_pointer_cast<Window>(sharedSelf())) Application::shared().setKeyWindow(self);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

std::shared_ptr<Responder> Window::nextResponder() const {
    if (auto controller = viewController()) return controller;
    return Application::shared().sharedSelf();
}

void Window::addDirtyRect(const Rect& rect) {
    // The new region is joined to the old as their bounding box: (0,0,10,10) and (20,5,10,10) give
    // (0,0,30,15).
    if (!dirty_ || dirtyRect_.isEmpty()) {
        dirtyRect_ = rect;
    } else {
        const double x = std::min(dirtyRect_.minX(), rect.minX()), y = std::min(dirtyRect_.minY(), rect.minY());
        dirtyRect_ = {x, y, std::max(dirtyRect_.maxX(), rect.maxX()) - x, std::max(dirtyRect_.maxY(), rect.maxY()) - y};
    }
    dirty_ = true;
}

void Window::didPaint(bool stillAnimating) {
    dirty_ = false;
    dirtyRect_ = {};
    animatingAtLastPaint_ = stillAnimating;
}

Point Window::convertFromScreen(Point point) const {
    const Rect f = frame();
    // With the frame's origin at (100,50) and the bounds' origin at (0,0), the screen point
    // (110,60) is (10,10) in the window.
    return {point.x - f.origin.x + bounds().origin.x, point.y - f.origin.y + bounds().origin.y};
}

Point Window::convertToScreen(Point point) const {
    const Rect f = frame();
    return {point.x + f.origin.x - bounds().origin.x, point.y + f.origin.y - bounds().origin.y};
}

std::shared_ptr<View> Window::hitTest(Point point) {
    // The keyboard is checked in screen coordinates, since it is not in the window's tree.
    if (Keyboard::shared().covers(convertToScreen(point))) return nullptr;
    return View::hitTest(point);
}

void Window::touchDown(Point point) {
    if (touch_) touchCancel();
    auto self = std::static_pointer_cast<Window>(sharedSelf());
    // Layout first, so the hit test sees current frames.
    layoutIfNeeded();
    auto hit = hitTest(point);
    touch_ = std::make_shared<Touch>(self, hit, point);
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Collected once, nearest view first; recognisers added or enabled later do not take part in
    // this touch.
    for (View* v = hit.get(); v; v = v->superview())
        for (const auto& recognizer : v->gestureRecognizers())
            if (recognizer->isEnabled()) recognizers.push_back(recognizer);
    touch_->setGestureRecognizers(recognizers);
    // With nothing hit the recognisers still get the touch.
    viewGetsTouches_ = hit != nullptr;
    const TouchSet touches{touch_};
    for (const auto& recognizer : recognizers) recognizer->touchesBegan(touches);
    // Checked before the view hears the touch, so a recogniser that begins at once keeps the view
    // from getting it.
    afterRecognizers();
    if (viewGetsTouches_) hit->touchesBegan(touches, Event{touches});
}

void Window::touchMove(Point point) {
    if (!touch_) return;
    auto touch = touch_;
    touch->update(Touch::Phase::moved, point);
    const TouchSet touches{touch};
    for (const auto& recognizer : touch->gestureRecognizers())
        if (recognizer->state() != GestureRecognizer::State::failed) recognizer->touchesMoved(touches);
    afterRecognizers();
    if (viewGetsTouches_ && touch->view()) touch->view()->touchesMoved(touches, Event{touches});
}

void Window::touchUp(Point point) {
    if (!touch_) return;
    auto touch = touch_;
    touch->update(Touch::Phase::ended, point);
    const TouchSet touches{touch};
    for (const auto& recognizer : touch->gestureRecognizers())
        if (recognizer->state() != GestureRecognizer::State::failed) recognizer->touchesEnded(touches);
    afterRecognizers();
    if (viewGetsTouches_ && touch->view()) touch->view()->touchesEnded(touches, Event{touches});
    endTouch();
}

void Window::touchCancel() {
    if (!touch_) return;
    auto touch = touch_;
    touch->update(Touch::Phase::cancelled, touch->locationInView(nullptr));
    const TouchSet touches{touch};
    // Every recogniser hears the cancellation, failed ones included.
    for (const auto& recognizer : touch->gestureRecognizers()) recognizer->touchesCancelled(touches);
    if (viewGetsTouches_ && touch->view()) touch->view()->touchesCancelled(touches, Event{touches});
    endTouch();
}

// Once a recogniser has begun, the others give up and the touched view
// loses the touch (unless the recogniser lets it keep it).
void Window::afterRecognizers() {
    auto touch = touch_;
    if (!touch) return;
    std::shared_ptr<GestureRecognizer> winner;
    for (const auto& recognizer : touch->gestureRecognizers())
        if (recognizer->hasBegun()) winner = recognizer;
    if (!winner) return;
    for (const auto& recognizer : touch->gestureRecognizers())
        if (recognizer != winner) recognizer->fail();
    // The view hears the cancellation once; later moves and the end no longer reach it.
    if (winner->cancelsTouchesInView() && viewGetsTouches_) {
        viewGetsTouches_ = false;
        touch->update(Touch::Phase::cancelled, touch->locationInView(nullptr));
        const TouchSet touches{touch};
        if (touch->view()) touch->view()->touchesCancelled(touches, Event{touches});
    }
}

void Window::endTouch() {
    auto touch = std::move(touch_);
    // The recognisers are reset only after touch_ is cleared, so anything they call sees no touch
    // going on.
    touch_.reset();
    viewGetsTouches_ = false;
    if (!touch) return;
    for (const auto& recognizer : touch->gestureRecognizers()) recognizer->reset();
}

} // namespace ui
