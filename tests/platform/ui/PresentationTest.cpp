/*
 * Tests modal presentation from a screen under a navigation controller: the appearance callbacks
 * each side gets and their order, which controller becomes the presenting context, completion
 * blocks, custom transitions through a delegate and animator, and the refusals that are logged.
 * RecordingController logs lifecycle events that take() drains, and advance() moves the clock so
 * animated transitions finish. The built-in transition is given modalTime to finish, while the
 * custom animator runs 0.25 s.
 */
#include "platform/ui/AnimatedTransitioning.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/TransitionContext.h"
#include "platform/ui/TransitioningDelegate.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

// Clock time the tests advance to let a built-in animated presentation or dismissal finish.
constexpr double modalTime = 0.4;

class PresentationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Each test starts with A as the root of a navigation stack in the window.
        a = screen("A");
        navigation = showNavigation(a);
    }

    std::shared_ptr<RecordingController> a;
    std::shared_ptr<RecordingNavigation> navigation;
};

TEST_F(PresentationTest, FullScreenCoversThePresenterUntilDismissed) {
    auto p = screen("P");
    int completions = 0;
    a->presentViewController(p, true, [&] { ++completions; });

    EXPECT_THAT(take(), ElementsAre("P viewDidLoad", "A willDisappear animated", "P willAppear animated"));
    EXPECT_EQ(a->presentedViewController(), p);
    EXPECT_EQ(navigation->presentedViewController(), p);
    EXPECT_EQ(p->presentingViewController(), navigation); // the context is the top-most ancestor
    EXPECT_TRUE(p->isBeingPresented());
    advance(modalTime);
    // Appearance ends on the presented side before the covered side hears didDisappear, and the
    // completion runs once the animation ends.
    EXPECT_THAT(take(), ElementsAre("P didAppear animated", "A didDisappear animated"));
    EXPECT_EQ(completions, 1);
    // A full screen presentation takes the presenter's view out of the window.
    EXPECT_FALSE(navigation->view()->window());
    EXPECT_EQ(ControllerDriver::topMostViewController(*window), p);

    p->dismissViewController(true, [&] { ++completions; });
    EXPECT_THAT(take(), ElementsAre("P willDisappear animated", "A willAppear animated"));
    // Dismissing puts the covered view back at once, before the animation runs.
    EXPECT_TRUE(navigation->view()->window());
    advance(modalTime);
    EXPECT_THAT(take(), ElementsAre("A didAppear animated", "P didDisappear animated"));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(p->presentingViewController(), nullptr);
    EXPECT_FALSE(p->view()->window());
}

TEST_F(PresentationTest, WithoutAnimationEverythingHappensAtOnce) {
    auto p = screen("P");
    bool presented = false;
    // Without animation the completion runs before presentViewController returns.
    a->presentViewController(p, false, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_THAT(take(), ElementsAre("P viewDidLoad", "A willDisappear", "P willAppear", "P didAppear", "A didDisappear"));
    std::weak_ptr<RecordingController> weak = p;
    // Dropping the test's own reference leaves the presentation holding P, so the dismissal frees
    // it, seen as "P destroyed" last.
    p.reset();
    a->dismissViewController(false); // sent to the presenter: dismisses what it presents
    EXPECT_THAT(take(), ElementsAre("P willDisappear", "A willAppear", "A didAppear", "P didDisappear", "P destroyed"));
    EXPECT_TRUE(weak.expired());
}

// Slides the presented view in and out over 0.25 s, as a bottom sheet does.
class SheetAnimator : public AnimatedTransitioning {
public:
    explicit SheetAnimator(bool presenting) : presenting_(presenting) {}
    double transitionDuration(const TransitionContext&) const override { return 0.25; }
    // Presenting places the sheet just below its final frame and adds it to the container before
    // animating it up; dismissing animates the view already there down. The context is captured by
    // value so it lives until completeTransition runs at the end of the animation.
    void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
        auto sheet = presenting_ ? context->toViewController()->view() : context->fromViewController()->view();
        const Rect frame = context->finalFrame();
        if (presenting_) {
            sheet->setFrame({0, frame.maxY(), frame.size.width, frame.size.height});
            context->containerView()->addSubview(sheet);
        }
        View::animate(
            0.25,
            [=, presenting = presenting_] {
                sheet->setFrame(presenting ? frame : Rect{0, frame.maxY(), frame.size.width, frame.size.height});
            },
            [context](bool) { context->completeTransition(true); });
    }

private:
    bool presenting_;
};

class SheetDelegate : public TransitioningDelegate {
public:
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ViewController>&, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) override {
        // Recorded so the test can check which controller is the presenting context and which one
        // asked.
        presentingSeen = presenting;
        sourceSeen = source;
        return std::make_shared<SheetAnimator>(true);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(const std::shared_ptr<ViewController>&) override {
        ++dismissals;
        return std::make_shared<SheetAnimator>(false);
    }
    std::shared_ptr<ViewController> presentingSeen, sourceSeen;
    int dismissals = 0;
};

TEST_F(PresentationTest, ACustomPresentationLeavesThePresenterOnScreen) {
    auto sheet = screen("S");
    auto delegate = std::make_shared<SheetDelegate>();
    sheet->setModalPresentationStyle(ModalPresentationStyle::custom);
    sheet->setTransitioningDelegate(delegate);
    bool presented = false, dismissed = false;

    a->presentViewController(sheet, true, [&] { presented = true; });
    EXPECT_EQ(delegate->presentingSeen, navigation);
    EXPECT_EQ(delegate->sourceSeen, a);
    // A custom presentation sends A no appearance callbacks; only the sheet's own are logged.
    EXPECT_THAT(take(), ElementsAre("S viewDidLoad", "S willAppear animated"));
    advance(0.25);
    EXPECT_THAT(take(), ElementsAre("S didAppear animated"));
    EXPECT_TRUE(presented);
    EXPECT_TRUE(a->view()->window());
    EXPECT_TRUE(a->isVisible());
    // The sheet ends at the transition's final frame, here the whole window.
    EXPECT_EQ(sheet->view()->frame(), window->bounds());

    a->dismissViewController(true, [&] { dismissed = true; });
    // Dismissal asks the delegate once for the dismissing animator.
    EXPECT_EQ(delegate->dismissals, 1);
    EXPECT_THAT(take(), ElementsAre("S willDisappear animated"));
    advance(0.25);
    EXPECT_THAT(take(), ElementsAre("S didDisappear animated"));
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(sheet->view()->window());
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, DismissFromInsideAPresentedFlowClosesTheWholeFlow) {
    auto login = screen("L"), register_ = screen("R");
    auto flow = std::make_shared<NavigationController>(login);
    a->presentViewController(flow, false);
    flow->pushViewController(register_, false);
    take();
    // Controllers inside the presented flow report the flow's presenter, the outer navigation
    // controller.
    EXPECT_EQ(register_->presentingViewController(), navigation);
    EXPECT_EQ(ControllerDriver::presentedChain(*window), (std::vector<std::shared_ptr<ViewController>>{navigation, flow}));
    EXPECT_EQ(ControllerDriver::topMostViewController(*window), register_);

    bool done = false;
    register_->dismissViewController(true, [&] { done = true; });
    advance(modalTime);
    // Only the top of the flow, R, and the uncovered A are told; L gets no callbacks.
    EXPECT_THAT(take(), ElementsAre("R willDisappear animated", "A willAppear animated", "A didAppear animated",
                                    "R didDisappear animated"));
    EXPECT_TRUE(done);
    EXPECT_EQ(ControllerDriver::presentedChain(*window), (std::vector<std::shared_ptr<ViewController>>{navigation}));
    EXPECT_EQ(ControllerDriver::topMostViewController(*window), a);
}

TEST_F(PresentationTest, PresentingWhileAlreadyPresentingIsRefusedAndLogged) {
    auto p = screen("P"), q = screen("Q");
    a->presentViewController(p, false);
    take();
    bool called = false;
    // A is already presenting P, so this second request is refused: no completion, Q's view never
    // loads and no callbacks are logged.
    a->presentViewController(q, true, [&] { called = true; });
    advance(modalTime);
    EXPECT_FALSE(called);
    EXPECT_FALSE(q->isViewLoaded());
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(platformLogMentions("which is already presenting"));

    // The top of the chain may present.
    p->presentViewController(q, false);
    EXPECT_EQ(ControllerDriver::presentedChain(*window),
              (std::vector<std::shared_ptr<ViewController>>{navigation, p, q}));

    // Dismissing from the bottom closes everything above it.
    a->dismissViewController(false);
    EXPECT_EQ(ControllerDriver::presentedChain(*window), (std::vector<std::shared_ptr<ViewController>>{navigation}));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(q->isVisible());
}

TEST_F(PresentationTest, APresenterOffScreenCannotPresent) {
    auto detached = screen("D");
    // D was never put in a window, so the presentation is refused and logged.
    detached->presentViewController(screen("X"), false);
    EXPECT_TRUE(platformLogMentions("not in the window hierarchy"));
    EXPECT_EQ(detached->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, DismissWhilePresentingIsRefused) {
    auto p = screen("P");
    a->presentViewController(p, true);
    // Dismissing during an unfinished presentation is refused; the presentation then completes and
    // P stays presented.
    p->dismissViewController(true);
    EXPECT_TRUE(platformLogMentions("in progress"));
    advance(modalTime);
    EXPECT_EQ(a->presentedViewController(), p);
    EXPECT_TRUE(p->isVisible());
}

} // namespace
} // namespace ui::testing
