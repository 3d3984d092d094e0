/*
 * Tests View's geometry, ownership, tag search, hit testing, touch delivery, window-to-screen
 * conversion, deferred layout and drawing, and animations, using the fixture's `window`,
 * `InputDriver` for taps and drags, the main run loop and `advance` for the clock. Small View
 * subclasses (TouchLog, LayoutCounter, Dot) override one hook each and count or record what the
 * framework calls on them, so each test checks what a view receives rather than how View gets
 * there.
 */
#include "UiTest.h"

#include "platform/ui/InputDriver.h"
#include "platform/ui/View.h"

#include <numbers>
#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

// A view that handles touches itself and writes down what it got.
class TouchLog : public View {
public:
    using View::View;
    // One entry per call, in order: "began", "moved", "ended" or "cancelled".
    std::vector<std::string> events;
    // Location of the first touch in each call, converted into this view's own coordinates, so
    // transforms and superview offsets show up here.
    std::vector<Point> locations;
    // When set, the view detaches itself while the touch is still in progress, to check that the
    // touch keeps reaching it and keeps it alive.
    bool removeOnBegan = false;

    void touchesBegan(const TouchSet& touches, const Event&) override {
        record("began", touches);
        if (removeOnBegan) removeFromSuperview();
    }
    void touchesMoved(const TouchSet& touches, const Event&) override { record("moved", touches); }
    void touchesEnded(const TouchSet& touches, const Event&) override { record("ended", touches); }
    void touchesCancelled(const TouchSet& touches, const Event&) override { record("cancelled", touches); }

private:
    void record(const char* what, const TouchSet& touches) {
        events.push_back(what);
        // Assumes every delivered set holds at least one touch.
        locations.push_back(touches.front()->locationInView(this));
    }
};

class ViewTest : public UiTest {};

TEST_F(ViewTest, FrameFollowsCentreBoundsAndTransform) {
    auto view = std::make_shared<View>(Rect{10, 20, 100, 50});
    // The centre is the origin plus half the size: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));

    view->setTransform(AffineTransform::scale(2, 2));
    // Scaling works about the centre (60, 45): the frame becomes 200 by 100, so its origin is 60 -
    // 100 = -40 and 45 - 50 = -5.
    EXPECT_EQ(view->frame(), (Rect{-40, -5, 200, 100}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50})) << "a transform leaves the bounds alone";

    view->setTransform(AffineTransform::identity());
    view->setFrame({0, 0, 30, 40});
    EXPECT_EQ(view->bounds().size, (Size{30, 40}));
    // With the identity transform back, setting the frame moves the centre to half its size, (15,
    // 20).
    EXPECT_EQ(view->center(), (Point{15, 20}));

    // A view moved up out of a keyboard's way and laid out meanwhile takes
    // its new place and size, and is there once it moves back.
    view->setTransform(AffineTransform::translation(0, -216));
    view->setFrame({0, 64, 375, 603});
    view->setTransform(AffineTransform::identity());
    EXPECT_EQ(view->frame(), (Rect{0, 64, 375, 603}));
}

TEST_F(ViewTest, ParentsOwnTheirChildren) {
    auto parent = std::make_shared<View>();
    auto other = std::make_shared<View>();
    std::weak_ptr<View> weakChild;
    {
        auto child = std::make_shared<View>();
        weakChild = child;
        parent->addSubview(child);
        other->addSubview(child); // moves it
    }
    // The inner scope's pointer is gone, so the child is alive only because `other` holds it;
    // `parent` dropped its hold when the child moved.
    ASSERT_FALSE(weakChild.expired());
    EXPECT_TRUE(parent->subviews().empty());
    EXPECT_EQ(weakChild.lock()->superview(), other.get());

    // `removeFromSuperview` returns the owning pointer, so once it is reset nothing keeps the
    // child alive.
    auto handedBack = weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_EQ(handedBack->superview(), nullptr);
    handedBack.reset();
    EXPECT_TRUE(weakChild.expired());
}

TEST_F(ViewTest, RefusesToMakeACycle) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    a->addSubview(b);
    // Both adds would make `a` its own ancestor and are ignored, so `a` stays a root and `b` gets
    // no children.
    b->addSubview(a);
    a->addSubview(a);
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(b->subviews().empty());
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstFromItself) {
    auto root = std::make_shared<View>();
    auto first = std::make_shared<View>();
    auto deep = std::make_shared<View>();
    auto second = std::make_shared<View>();
    deep->setTag(7);
    second->setTag(7);
    first->addSubview(deep);
    root->addSubview(first);
    root->addSubview(second);
    // Both `deep` and `second` carry 7, but `first`'s subtree is searched before `root`'s next
    // child. Tag 0 finds `root` itself because the search checks the receiver first.
    EXPECT_EQ(root->viewWithTag(7), deep);
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST_F(ViewTest, HitTestingSkipsHiddenInertAndTransparentViewsAndFollowsTransforms) {
    auto container = std::make_shared<View>(Rect{0, 0, 300, 300});
    window->addSubview(container);
    auto add = [&](Rect frame, int tag) {
        auto v = std::make_shared<View>(frame);
        v->setTag(tag);
        container->addSubview(v);
        return v;
    };
    // Each of these views is skipped for a different reason; a point that falls only on one of
    // them lands on the container, reported as -1.
    add({0, 0, 50, 50}, 1)->setHidden(true);
    add({50, 0, 50, 50}, 2)->setUserInteractionEnabled(false);
    // An alpha this low counts as transparent for hit testing.
    add({100, 0, 50, 50}, 3)->setAlpha(0.005);
    // Turned by 90 degrees and twice as wide as high: it covers
    // (175, -25)-(225, 75) in the container.
    add({150, 25, 100, 50}, 4)->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    auto shown = add({0, 100, 100, 100}, 5);
    auto inside = std::make_shared<View>(Rect{10, 10, 20, 20});
    inside->setTag(6);
    shown->addSubview(inside);
    auto beyond = std::make_shared<View>(Rect{150, 0, 20, 20}); // outside its parent's bounds
    beyond->setTag(7);
    shown->addSubview(beyond);
    // A view that takes no interaction hides its whole subtree, even children that would take it.
    auto inertParent = add({0, 220, 60, 60}, 8);
    inertParent->setUserInteractionEnabled(false);
    auto underInert = std::make_shared<View>(Rect{0, 0, 60, 60});
    underInert->setTag(9);
    inertParent->addSubview(underInert);

    struct Case {
        Point point;
        std::int64_t expectedTag; // -1: the container
    };
    const Case cases[] = {
        {{25, 25}, -1},   // hidden
        {{75, 25}, -1},   // interaction off
        {{125, 25}, -1},  // nearly transparent
        {{200, 60}, 4},   // inside the turned view, outside its untransformed frame
        {{240, 40}, -1},  // inside the untransformed frame only
        {{20, 120}, 6},   // the front-most, deepest view
        {{50, 150}, 5},
        {{160, 110}, -1}, // a child beyond its parent's bounds is not reached
        {{30, 250}, -1},  // the subtree of an inert view
    };
    for (const Case& c : cases) {
        // Points are in the container's coordinates. For (20, 120), `shown` sees (20, 20), which
        // lies inside `inside`'s 10..30 square, so tag 6 wins over 5.
        auto hit = container->hitTest(c.point);
        ASSERT_TRUE(hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit == container ? -1 : hit->tag(), c.expectedTag) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ViewTest, UnhandledTouchesGoUpTheResponderChain) {
    auto handler = std::make_shared<TouchLog>(Rect{20, 20, 200, 200});
    auto plain = std::make_shared<View>(Rect{10, 10, 50, 50});
    handler->addSubview(plain);
    window->addSubview(handler);

    // `plain` does not override the touch hooks, so both calls go up to `handler`. The expected
    // (35, 35) is `plain`'s centre (25, 25) offset by its origin (10, 10).
    EXPECT_TRUE(InputDriver::tap(*plain));
    EXPECT_EQ(handler->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(handler->locations.front(), (Point{35, 35})) << "in the handler's own coordinates";
}

TEST_F(ViewTest, TouchesAreDeliveredInTheViewsTransformedCoordinates) {
    auto log = std::make_shared<TouchLog>(Rect{100, 100, 100, 100});
    log->setTransform(AffineTransform::scale(2, 2)); // covers (50, 50)-(250, 250)
    window->addSubview(log);
    InputDriver::dragScreen({{60, 60}, {240, 240}});
    ASSERT_EQ(log->events, (std::vector<std::string>{"began", "moved", "ended"}));
    // Scaling by 2 about the centre (150, 150) puts the view's origin at 50, so the screen point
    // 60 maps to (60 - 50) / 2 = 5, and 240 to 95.
    EXPECT_EQ(log->locations[0], (Point{5, 5}));
    EXPECT_EQ(log->locations[1], (Point{95, 95}));
}

TEST_F(ViewTest, ATouchKeepsItsViewAfterTheViewIsRemoved) {
    auto log = std::make_shared<TouchLog>(Rect{0, 0, 100, 100});
    log->removeOnBegan = true;
    window->addSubview(log);
    std::weak_ptr<TouchLog> weak = log;
    log.reset(); // only the window owns it now

    // The view is removed from the window in touchesBegan; the touch in progress is then the only
    // thing holding it until the touch ends.
    InputDriver::tapScreen({50, 50});
    EXPECT_TRUE(weak.expired()) << "released once the touch is over";
}

TEST_F(ViewTest, ARemovedViewStillGetsTheEndOfItsTouch) {
    auto log = std::make_shared<TouchLog>(Rect{0, 0, 100, 100});
    log->removeOnBegan = true;
    window->addSubview(log);
    InputDriver::tapScreen({50, 50});
    EXPECT_EQ(log->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(log->superview(), nullptr);
}

TEST_F(ViewTest, TouchesGoToTheFrontMostWindowThatTakesThem) {
    auto alertWindow = std::make_shared<Window>();
    // The alert level places this window in front of the fixture's window for touch routing.
    alertWindow->setWindowLevel(Window::levelAlert);
    auto overlay = std::make_shared<TouchLog>(Rect{0, 0, 100, 100});
    alertWindow->addSubview(overlay);
    alertWindow->setHidden(false);
    auto below = std::make_shared<TouchLog>(Rect{0, 0, 375, 667});
    window->addSubview(below);

    InputDriver::tapScreen({50, 50});
    // Two calls: began and ended.
    EXPECT_EQ(overlay->events.size(), 2u);
    EXPECT_TRUE(below->events.empty());

    alertWindow->setUserInteractionEnabled(false);
    InputDriver::tapScreen({50, 50});
    EXPECT_EQ(below->events.size(), 2u) << "a window that takes no touches lets them through";
}

// A window's frame places it on the screen, its bounds' origin scrolls what
// it shows; points go both ways, as a tap and a script's look at a view do.
TEST_F(ViewTest, AWindowConvertsPointsToTheScreenAndBack) {
    auto moved = std::make_shared<Window>(Rect{10, 20, 200, 300});
    moved->setBounds({{3, 5}, {200, 300}});
    auto child = std::make_shared<View>(Rect{30, 40, 50, 50});
    moved->addSubview(child);
    // Frame origin (10, 20) minus bounds origin (3, 5) gives (7, 15) on the screen.
    EXPECT_EQ(moved->convertToScreen({0, 0}), (Point{7, 15}));
    EXPECT_EQ(moved->convertFromScreen({7, 15}), (Point{0, 0}));
    // Child point (1, 2) is (31, 42) in the window, plus (7, 15), giving (38, 57).
    EXPECT_EQ(InputDriver::toScreen(*child, {1, 2}), (Point{38, 57}));
    EXPECT_EQ(moved->convertFromScreen(InputDriver::toScreen(*child, {1, 2})), (Point{31, 42}));
}

class LayoutCounter : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTest, LayoutRunsOnceOnTheNextTurnOrAtOnceWhenForced) {
    auto view = std::make_shared<LayoutCounter>(Rect{0, 0, 10, 10});
    view->setNeedsLayout();
    // Repeated requests before the next turn collapse into one layout pass.
    view->setNeedsLayout();
    EXPECT_EQ(view->layouts, 0);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->layouts, 1);

    view->setFrame({0, 0, 20, 20}); // a new size asks for layout
    // Runs the pass the size change asked for now, so the next turn finds nothing left to do.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->layouts, 2);
    view->setFrame({5, 5, 20, 20}); // a move does not
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->layouts, 2);
}

class Dot : public View {
public:
    using View::View;
    int draws = 0;
    void draw(Canvas& canvas, const Rect& rect) override {
        ++draws;
        // `rect` here is the view's bounds, which is why the ellipse recorded below is (0, 0, 8,
        // 8).
        canvas.addEllipse(rect);
        canvas.fillPath();
    }
};

TEST_F(ViewTest, DrawingRecordsTheContentsOnTheNextTurn) {
    auto dot = std::make_shared<Dot>(Rect{0, 0, 8, 8});
    window->addSubview(dot);
    dot->setNeedsDisplay();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(dot->draws, 1);
    // One op for the ellipse and one for the fill.
    ASSERT_EQ(dot->contents().size(), 2u);
    EXPECT_EQ(dot->contents()[0].kind, CanvasOp::Kind::ellipse);
    EXPECT_EQ(dot->contents()[0].args, (std::vector<double>{0, 0, 8, 8}));
}

TEST_F(ViewTest, AnimationsTakeEndValuesAndCompleteOnTheClock) {
    auto view = std::make_shared<TouchLog>(Rect{0, 0, 100, 100});
    window->addSubview(view);
    std::vector<std::string> done;
    View::animate(0.25, [&] { view->setAlpha(0.5); }, [&](bool finished) { done.push_back(finished ? "a" : "a?"); });
    // A 0.5 s delay before a 0.5 s duration makes this one end at 1.0 s, while the first ends at
    // 0.25 s; the four advances sum to 0.25 and then 1.0.
    View::animate(0.5, 0.5, {}, [&] { view->setCenter({60, 60}); }, [&](bool) { done.push_back("b"); });
    // The model values take their end values at once; only the completions wait for the clock.
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(view->center(), (Point{60, 60}));
    EXPECT_TRUE(view->isAnimating());

    advance(0.249);
    EXPECT_TRUE(done.empty());
    advance(0.001);
    EXPECT_EQ(done, (std::vector<std::string>{"a"}));
    advance(0.749);
    EXPECT_EQ(done.size(), 1u);
    advance(0.001);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ViewTest, AnimatingViewsIgnoreTouchesUnlessAllowed) {
    auto view = std::make_shared<TouchLog>(Rect{0, 0, 100, 100});
    window->addSubview(view);
    // A half turn about the centre leaves the 100 by 100 square covering the same area, so the
    // missed tap comes from the animation alone.
    View::animate(0.25, [&] { view->setTransform(AffineTransform::rotation(std::numbers::pi)); });
    InputDriver::tapScreen({50, 50});
    EXPECT_TRUE(view->events.empty());
    advance(0.25);
    InputDriver::tapScreen({50, 50});
    EXPECT_EQ(view->events.size(), 2u);

    // With the option set, the running animation no longer blocks the tap, which adds a began and
    // an ended call.
    View::animate(0.25, 0, {.allowUserInteraction = true}, [&] { view->setAlpha(0.9); });
    InputDriver::tapScreen({50, 50});
    EXPECT_EQ(view->events.size(), 4u);
}

TEST_F(ViewTest, AnUnchangedAnimationStillCompletesOnTheNextTurn) {
    bool done = false;
    // Even with no duration and nothing animated, the completion waits for the next turn of the
    // main run loop rather than running inside `animate`.
    View::animate(0, {}, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(done);
}

} // namespace
} // namespace ui
