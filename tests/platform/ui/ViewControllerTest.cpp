/*
 * Tests the view controller life cycle on the ControllerTest fixture, whose screen makes recording
 * controllers by name and whose take returns the calls logged since the last take. The tests cover
 * loading the view on first use, the root controller appearing and leaving with its window, memory
 * warnings, the title passed to the items, appearance calls that change nothing, and child
 * controllers that follow their parent.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

class ViewControllerTest : public ControllerTest {};

// Builds its own view, counting the calls.
class CustomViewController : public ViewController {
public:
    // Counts each load so a test can tell the view is built once; the tag marks the view as the
    // one built here.
    void loadView() override {
        ++loads;
        auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
        v->setTag(7);
        setView(v);
    }
    void viewDidLoad() override { ++didLoads; }
    int loads = 0, didLoads = 0;
};

TEST_F(ViewControllerTest, TheViewIsMadeOnceOnFirstUse) {
    auto controller = std::make_shared<CustomViewController>();
    EXPECT_FALSE(controller->isViewLoaded());
    // Asking for the view loads it, and tag 7 shows that loadView's own view was used.
    EXPECT_EQ(controller->view()->tag(), 7);
    controller->view();
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->didLoads, 1);
    EXPECT_EQ(controller->view()->viewController(), controller); // it joins the responder chain
    EXPECT_EQ(controller->view()->nextResponder(), controller);
}

TEST_F(ViewControllerTest, TheRootAppearsWithItsWindowAndLeavesWithIt) {
    auto root = screen("A");
    window->setRootViewController(root);
    EXPECT_THAT(take(), ElementsAre("A viewDidLoad", "A willAppear", "A didAppear"));
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(root->nextResponder(), window);

    // The weak pointer shows that once the test drops A, replacing the root is what releases it.
    std::weak_ptr<RecordingController> weak = root;
    root.reset();
    window->setRootViewController(screen("B"));
    // A leaves in full and is destroyed before B is loaded and appears.
    EXPECT_THAT(take(), ElementsAre("A willDisappear", "A didDisappear", "A destroyed", "B viewDidLoad",
                                    "B willAppear", "B didAppear"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewControllerTest, AMemoryWarningReachesTheLoadedControllers) {
    auto loaded = screen("A"), idle = screen("B");
    loaded->loadViewIfNeeded();
    // Clears the load calls so only the warning is left; B never loaded its view, so it gets none.
    take();
    Application::shared().receiveMemoryWarning();
    EXPECT_THAT(take(), ElementsAre("A memoryWarning"));
}

TEST_F(ViewControllerTest, TheTitleIsAlsoTheItemsTitles) {
    auto controller = screen("A");
    controller->setTitle("登录");
    EXPECT_EQ(controller->navigationItem().title(), "登录");
    EXPECT_EQ(controller->tabBarItem().title(), "登录");
}

TEST_F(ViewControllerTest, AppearanceCallsThatChangeNothingAreIgnored) {
    auto controller = screen("A");
    // A disappearing call on a controller that is not shown changes nothing, so there are no calls
    // at all and the view is not loaded.
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    EXPECT_TRUE(take().empty());
    // The repeated begin and the second end are ignored: the view loads first, then one willAppear
    // and one didAppear.
    controller->beginAppearanceTransition(true, true);
    controller->beginAppearanceTransition(true, true);
    controller->endAppearanceTransition();
    controller->endAppearanceTransition();
    EXPECT_THAT(take(), ElementsAre("A viewDidLoad", "A willAppear animated", "A didAppear animated"));
}

TEST_F(ViewControllerTest, ChildrenInsideTheViewAppearWithTheParent) {
    auto parent = screen("P"), child = screen("C"), hidden = screen("H");
    parent->addChildViewController(child);
    parent->addChildViewController(hidden);
    // Only children whose views are inside the parent's view follow its appearance; H is a child,
    // but its view is not placed, so it gets no calls.
    parent->view()->addSubview(child->view()); // H's view is not shown
    EXPECT_EQ(child->parentViewController(), parent);
    take();
    window->setRootViewController(parent);
    // Each stage reaches the parent first, then the child, and every willAppear comes before any
    // didAppear.
    EXPECT_THAT(take(), ElementsAre("P willAppear", "C willAppear", "P didAppear", "C didAppear"));
    hidden->removeFromParentViewController();
    EXPECT_EQ(hidden->parentViewController(), nullptr);
    EXPECT_THAT(parent->childViewControllers(), ElementsAre(child));
}

} // namespace
} // namespace ui::testing
