/*
 * Drives the compositor against recording canvases and checks the ops it records: the save,
 * translate, alpha and clip order for nested views, shadow and gradient layers, window order by
 * level, the keyboard band, dirty marking after changes, and the presentation values of running
 * animations. Each test builds views alone or in the fixture's window, moves the test clock with
 * advance(), and compares ops turned into text lines by describe(). The dirty-marking test lets
 * the main run loop go idle around one full paint so that the window starts clean.
 */
#include "PaintTestSupport.h"
#include "UiTest.h"

#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <gmock/gmock.h>

#include <functional>

namespace ui {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class PaintTest : public testing::UiTest {
protected:
    // Paints only the given view's subtree onto a fresh canvas and hands back the recorded ops.
    Drawing paint(View& view) {
        RecordingCanvas canvas;
        Compositor::paint(view, canvas);
        return canvas.take();
    }
};

// Traced numbers: the card moves to its origin, 10 20, and its clip and fill use radius 8. The
// scroll view translates by minus its content offset, 0 -30, and clips to its bounds in content
// space, 0 30 100 80. The badge is drawn about its center, 5+10 and 40+5 giving 15 45, scaled,
// then shifted back by half its size, -10 -5. The border is stroked half its width inside, 1 1 98
// 78, with radius 8-1 = 7. The row at y 300 lies outside 30 to 110 and the hidden row is skipped,
// so neither fills.
TEST_F(PaintTest, TheWalkComposesAlphaTransformScrollingAndRoundedClipping) {
    auto card = std::make_shared<View>(Rect{10, 20, 100, 80});
    card->setAlpha(0.5);
    card->setBackgroundColor(Color::redColor());
    card->layer().setCornerRadius(8);
    card->setClipsToBounds(true);
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 80});
    scroll->setAlpha(0.5);
    scroll->setContentSize({100, 400});
    scroll->setContentOffset({0, 30});
    auto badge = std::make_shared<View>(Rect{5, 40, 20, 10});
    badge->setTransform(AffineTransform::scale(2, 2));
    badge->setBackgroundColor(Color::rgba(0, 0, 1));
    auto below = std::make_shared<View>(Rect{0, 300, 100, 20}); // scrolled out of view
    below->setBackgroundColor(Color::whiteColor());
    auto hidden = std::make_shared<View>(Rect{0, 40, 100, 20});
    hidden->setBackgroundColor(Color::whiteColor());
    hidden->setHidden(true);
    scroll->addSubview(badge);
    scroll->addSubview(below);
    scroll->addSubview(hidden);
    card->addSubview(scroll);
    // The border is set after the children are added, yet it is stroked after them, last inside
    // the card's save.
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(Color::blackColor());

    EXPECT_THAT(describe(paint(*card)),
                ElementsAre("save", "translate 10 20", "alpha 0.5",                          //
                            "roundedRect 0 0 100 80 8", "clip",                              //
                            "fillColor rgba 1 0 0 1", "roundedRect 0 0 100 80 8", "fillPath", //
                            "save", "translate 0 -30", "alpha 0.5", "rect 0 30 100 80", "clip",
                            "save", "translate 15 45", "concat 2 0 0 2 0 0", "translate -10 -5",
                            "fillColor rgba 0 0 1 1", "fillRect 0 0 20 10", "restore", //
                            "restore",                                                  //
                            "strokeColor rgba 0 0 0 1", "lineWidth 2", "roundedRect 1 1 98 78 7", "strokePath",
                            "restore"));
}

// The shadow op carries the view's rect, corner radius 4, shadow radius 3 and offset 0 2. The
// gradient is clipped to the rounded rect inside its own save and runs from the top middle, 30 0,
// to the bottom middle, 30 30. There is no background fill because no background colour is set.
TEST_F(PaintTest, ShadowAndGradientLayersDrawUnderTheContent) {
    auto button = std::make_shared<View>(Rect{0, 0, 60, 30});
    button->layer().setCornerRadius(4);
    button->layer().setShadowOpacity(0.5);
    button->layer().setShadowOffset({0, 2});
    button->layer().setShadowRadius(3);
    button->layer().setGradientColors({Color::whiteColor(), Color::blackColor()});
    EXPECT_THAT(describe(paint(*button)),
                ElementsAre("save", "translate 0 0", "shadow 0 0 60 30 4 3 0 2", "save", "roundedRect 0 0 60 30 4",
                            "clip", "gradient 0 0 60 30 30 0 30 30", "restore", "restore"));

    // A masking layer cuts its own shadow away.
    button->setClipsToBounds(true);
    // Only shadow ops are kept, so an empty list means none was drawn.
    EXPECT_THAT(describe(paint(*button), CanvasOp::Kind::shadow), ElementsAre());
}

// The expected fills show the order paintScreen uses: the ordinary window first, then the
// status-bar window, then the alert window, so the alert level paints above the status bar.
TEST_F(PaintTest, WindowsPaintBackToFrontByLevel) {
    window->setBackgroundColor(Color::whiteColor());
    auto alert = std::make_shared<Window>(Rect{0, 0, 50, 50});
    alert->setWindowLevel(Window::levelAlert);
    alert->setBackgroundColor(Color::redColor());
    alert->makeKeyAndVisible();
    auto status = std::make_shared<Window>(Rect{0, 0, 50, 20});
    status->setWindowLevel(Window::levelStatusBar);
    status->setBackgroundColor(Color::blackColor());
    status->setHidden(false);
    RecordingCanvas canvas;
    Compositor::paintScreen(canvas);
    EXPECT_THAT(describe(canvas.ops(), CanvasOp::Kind::fillColor),
                ElementsAre("fillColor rgba 1 1 1 1", "fillColor rgba 0 0 0 1", "fillColor rgba 1 0 0 1"));
}

// The room screens make for the keyboard shows a keyboard, never what lies
// under every window.
TEST_F(PaintTest, TheKeyboardIsPaintedOverEveryWindowWhileItShows) {
    window->setBackgroundColor(Color::whiteColor());
    // Takes the last fillRect of a full screen paint, where the keyboard is drawn over every
    // window, or an empty string if nothing was filled.
    auto keyboardRect = [] {
        RecordingCanvas canvas;
        Compositor::paintScreen(canvas);
        const auto fills = describe(canvas.ops(), CanvasOp::Kind::fillRect);
        return fills.empty() ? std::string() : fills.back();
    };
    const Size screen = Screen::main().bounds().size;
    std::ostringstream shown;
    // The keyboard band spans the screen's width at its bottom: for a screen height H it starts at
    // y = H - Keyboard::height.
    shown << "fillRect 0 " << screen.height - Keyboard::height << ' ' << screen.width << ' ' << Keyboard::height;
    Keyboard::shared().show();
    EXPECT_TRUE(Compositor::needsPaint());
    EXPECT_EQ(keyboardRect(), shown.str());
    // Hiding marks the screen for paint again, so the band is not left over from the previous
    // frame.
    Keyboard::shared().hide();
    EXPECT_TRUE(Compositor::needsPaint());
    EXPECT_NE(keyboardRect(), shown.str());
}

TEST_F(PaintTest, AnIdleTreeIsCleanAndEveryVisibleChangeMarksItsWindow) {
    auto label = std::make_shared<Label>(Rect{10, 100, 80, 20});
    auto image = std::make_shared<ImageView>(Rect{0, 0, 10, 10});
    auto box = std::make_shared<View>(Rect{200, 200, 50, 50});
    window->addSubview(label);
    window->addSubview(image);
    window->addSubview(box);
    // Idle runs before and after the paint let pending layout and the paint's bookkeeping settle,
    // so the tree is clean before the checks.
    base::RunLoop::main().runUntilIdle();
    RecordingCanvas canvas;
    Compositor::paintScreen(canvas);
    base::RunLoop::main().runUntilIdle();
    ASSERT_FALSE(Compositor::needsPaint());

    // Layouts that set the same geometry again change nothing.
    box->setFrame({200, 200, 50, 50});
    box->setAlpha(1);
    label->setHidden(false);
    // Setting a value equal to the current one must not mark the window.
    EXPECT_FALSE(window->isDirty());

    label->setText("已更新");
    EXPECT_TRUE(Compositor::needsPaint());
    // Only the label's frame is marked, not the whole window.
    EXPECT_EQ(window->dirtyRect(), (Rect{10, 100, 80, 20}));

    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"frame", [&] { box->setFrame({210, 200, 50, 50}); }},
        {"hidden", [&] { box->setHidden(true); }},
        {"shown", [&] { box->setHidden(false); }},
        {"alpha", [&] { box->setAlpha(0.3); }},
        {"background", [&] { box->setBackgroundColor(Color::redColor()); }},
        {"corner radius", [&] { box->layer().setCornerRadius(3); }},
        {"border", [&] { box->layer().setBorderWidth(1); }},
        {"scroll offset", [&] { box->setBounds({0, 5, 50, 50}); }},
        {"subview added", [&] { box->addSubview(std::make_shared<View>(Rect{0, 0, 5, 5})); }},
        {"image", [&] { image->setImage(Image::fromData({}, {4, 4})); }},
        {"needs display", [&] { box->setNeedsDisplay(); }},
        {"tint", [&] { image->setTintColor(Color::redColor()); }},
    };
    // didPaint(false) clears the mark before each change, so each entry is judged on its own; new
    // bounds with a moved origin count as a scroll.
    for (const auto& [what, change] : changes) {
        window->didPaint(false);
        change();
        EXPECT_TRUE(window->isDirty()) << what;
    }

    // Inside a hidden subtree nothing shows, so nothing is marked.
    box->setHidden(true);
    window->didPaint(false);
    box->subviews().front()->setBackgroundColor(Color::redColor());
    // The child's colour changed while an ancestor was hidden, so the window stays clean.
    EXPECT_FALSE(window->isDirty());
}

TEST_F(PaintTest, APushedScreenIsPaintedWhereItsAnimationHasItMidway) {
    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(first);
    window->setRootViewController(navigation);
    base::RunLoop::main().runUntilIdle();
    navigation->pushViewController(second, true);
    auto pushed = second->view();
    // The model frame is already the end frame; width is how far to the right the push starts.
    const Rect target = pushed->frame();
    const double width = window->bounds().size.width;

    advance(NavigationController::transitionDuration / 2);
    // The model is at the end at once; the screen shows the middle of the way
    // (the default curve eases in and out symmetrically).
    EXPECT_EQ(pushed->frame(), target);
    const ViewPresentation shown = pushed->presentation();
    // Half the duration on a symmetric ease puts the center half the way between its start, one
    // window width to the right, and the target: target.midX() + width / 2.
    EXPECT_NEAR(shown.center.x, target.midX() + width / 2, 1e-6);
    EXPECT_TRUE(Compositor::needsPaint() || window->isDirty());

    RecordingCanvas canvas;
    // paintWindow returns true while an animation is still running.
    EXPECT_TRUE(Compositor::paintWindow(*window, canvas)) << "still animating";
    const auto translates = describe(canvas.ops(), CanvasOp::Kind::translate);
    std::ostringstream expected;
    // The pushed view is translated to its presented origin, half a width right of its final minX.
    expected << "translate " << target.minX() + width / 2 << ' ' << target.minY();
    EXPECT_THAT(translates, ::testing::Contains(expected.str()));
    EXPECT_TRUE(window->needsPaint()) << "a renderer keeps painting while something moves";

    advance(NavigationController::transitionDuration / 2);
    EXPECT_EQ(pushed->presentation().center, target.center());
    RecordingCanvas after;
    // Once the transition is done, painting reports no further motion and the window no longer
    // needs paint.
    EXPECT_FALSE(Compositor::paintWindow(*window, after));
    EXPECT_FALSE(window->needsPaint());
}

// Each case animates alpha from 1 to 0 over one second, so the presentation alpha is 1 minus the
// share of the way. With a 0.5 s delay nothing has moved at 0.4 s, and at 0.75 s the linear run is
// 0.25 s, a quarter, in.
TEST_F(PaintTest, CurvesAndDelaysShapeThePresentationValue) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        double delay;
        double at; // seconds after the start
        double expected; // share of the way
    };
    const Case cases[] = {
        {"linear", AnimationCurve::linear(), 0, 0.25, 0.25},
        {"ease in starts slow", AnimationCurve::easeIn(), 0, 0.25, 0.0934},
        {"ease out starts fast", AnimationCurve::easeOut(), 0, 0.25, 0.3781},
        {"ease in-out is half way at half time", AnimationCurve::easeInOut(), 0, 0.5, 0.5},
        {"a delay holds the start", AnimationCurve::linear(), 0.5, 0.4, 0},
        {"after the delay it runs", AnimationCurve::linear(), 0.5, 0.75, 0.25},
        {"done", AnimationCurve::linear(), 0, 1.5, 1},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
        window->addSubview(view);
        AnimationOptions options;
        options.curve = c.curve;
        View::animate(1.0, c.delay, options, [&] { view->setAlpha(0); });
        advance(c.at);
        EXPECT_NEAR(view->presentation().alpha, 1 - c.expected, 1e-3) << c.name;
        // Running well past the end and removing the view keeps one case's animation out of the
        // next.
        advance(2);
        view->removeFromSuperview();
    }

    // An underdamped spring passes its end on the way; a damped one does not.
    auto springy = std::make_shared<View>(Rect{0, 0, 10, 10});
    window->addSubview(springy);
    double furthest = 0;
    View::animate(1.0, 0, 0.3, 0, {}, [&] { springy->setCenter({105, 5}); });
    // Samples the center twenty times, 0.05 s apart, across the second the spring runs; the clock
    // steps after each sample. The start x is 5 and the end 105.
    for (int i = 0; i < 20; ++i, advance(0.05)) furthest = std::max(furthest, springy->presentation().center.x);
    EXPECT_GT(furthest, 105);
    advance(1);
    // After the spring settles the center rests exactly on its end.
    EXPECT_EQ(springy->presentation().center.x, 105);
}

TEST_F(PaintTest, KeyframeAnimationsMoveThePaintedView) {
    auto field = std::make_shared<View>(Rect{100, 0, 10, 10});
    window->addSubview(field);
    // The four values make three equal segments of 0.1 s across 0.3 s; at 0.05 s the first, from 0
    // to -10, is half done, giving -5.
    field->layer().addAnimation({"transform.translation.x", {0, -10, 10, 0}, 0.3, 1, true}, "shake");
    advance(0.05); // half way to -10
    EXPECT_NEAR(field->presentation().transform.tx, -5, 1e-9);
    EXPECT_TRUE(field->hasAnimationsInFlight());
    advance(0.25);
    // At 0.3 s no animation is in flight any more and the transform is back to identity.
    EXPECT_FALSE(field->hasAnimationsInFlight());
    EXPECT_EQ(field->presentation().transform, AffineTransform{});
}

} // namespace
} // namespace ui
