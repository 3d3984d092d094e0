/*
 * Tests storyboards built from registered factories: making controllers by identifier, performing
 * push and modal segues, and loading a controller's view from a registered nib. SetUp registers
 * one storyboard whose initial screen is a SourceController. In prepareForSegue that controller
 * copies its phone into the destination's title and records what it was given. The tests show that
 * screen in a navigation controller, perform segues, advance past the transition, and read the
 * callback log, the navigation stack and the presented controller. Unknown names are expected to
 * give null and leave a message in the platform log.
 */
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

// A screen that hands its phone number to the next one in the segue.
class SourceController : public RecordingController {
public:
    using RecordingController::RecordingController;
    void prepareForSegue(StoryboardSegue& segue, const base::ObjectPtr& sender) override {
        // The cast assumes the destination is a RecordingController, which both registered
        // factories produce.
        auto destination = std::static_pointer_cast<RecordingController>(segue.destinationViewController());
        // This starts as true so the test can see it turn false, which shows the preparation ran
        // before the destination's view loaded.
        destinationLoadedWhenPrepared = destination->isViewLoaded();
        destination->setTitle(phone);
        senderSeen = sender;
        identifierSeen = segue.identifier();
    }
    std::string phone = "13800000000";
    bool destinationLoadedWhenPrepared = true;
    base::ObjectPtr senderSeen;
    std::string identifierSeen;
};

class StoryboardTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Storyboard::registerViewController("login", "login", [this] { return std::make_shared<SourceController>("L", log); });
        Storyboard::registerViewController("login", "reset", [this] {
            auto reset = screen("R");
            // Logging the title in viewDidLoad shows whether prepareForSegue had already set it by
            // the time the view loaded.
            reset->onViewDidLoad = [this, r = reset.get()] { log->push_back("R title " + r->title()); };
            return reset;
        });
        // Both identifiers lead to the reset screen: one pushes it on the navigation stack and one
        // presents it modally.
        Storyboard::registerSegue("login", "login", "reset", "reset", StoryboardSegue::Kind::push);
        Storyboard::registerSegue("login", "login", "terms", "reset", StoryboardSegue::Kind::modal);
        Storyboard::registerInitialViewController("login", "login");
    }

    std::shared_ptr<SourceController> loadLogin() {
        return std::static_pointer_cast<SourceController>(
            Storyboard::storyboardWithName("login")->instantiateViewController("login"));
    }
};

TEST_F(StoryboardTest, ScreensComeFromTheirFactoriesAndKnowTheirStoryboard) {
    auto login = loadLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->storyboard()->name(), "login");
    EXPECT_EQ(login->storyboardIdentifier(), "login");
    // Each instantiation calls the factory again, so the result differs from the earlier one.
    EXPECT_NE(Storyboard::storyboardWithName("login")->instantiateViewController("login"), login); // a new one each time
    EXPECT_EQ(std::static_pointer_cast<RecordingController>(
                  Storyboard::storyboardWithName("login")->instantiateInitialViewController())
                  ->name(),
              "L");
}

TEST_F(StoryboardTest, UnknownNamesAreLoggedAndGiveNothing) {
    EXPECT_EQ(Storyboard::storyboardWithName("nowhere"), nullptr);
    EXPECT_TRUE(platformLogMentions("'nowhere'"));
    EXPECT_EQ(Storyboard::storyboardWithName("login")->instantiateViewController("charge"), nullptr);
    EXPECT_TRUE(platformLogMentions("'charge'"));
    // Registering a controller makes this storyboard findable, but without an initial controller
    // it has nothing to instantiate.
    Storyboard::registerViewController("empty", "x", [] { return nullptr; });
    EXPECT_EQ(Storyboard::storyboardWithName("empty")->instantiateInitialViewController(), nullptr);
    EXPECT_TRUE(platformLogMentions("no initial view controller"));
}

TEST_F(StoryboardTest, APushSegueIsPreparedBeforeTheDestinationLoads) {
    auto login = loadLogin();
    auto navigation = showNavigation(login);
    auto sender = std::make_shared<Label>();
    // The sender given here must reach prepareForSegue as the same object.
    login->performSegue("reset", sender);

    EXPECT_FALSE(login->destinationLoadedWhenPrepared);
    EXPECT_EQ(login->senderSeen, sender);
    EXPECT_EQ(login->identifierSeen, "reset");
    advance(NavigationController::transitionDuration);
    // The title entry right after R's viewDidLoad shows the title was set before loading. The
    // appear and disappear calls of both screens then interleave.
    EXPECT_THAT(take(), ElementsAre("push R", "R viewDidLoad", "R title 13800000000", "L willDisappear animated",
                                    "R willAppear animated", "L didDisappear animated", "R didAppear animated"));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[1]->storyboardIdentifier(), "reset");
}

TEST_F(StoryboardTest, AModalSegueIsPresented) {
    auto login = loadLogin();
    auto navigation = showNavigation(login);
    login->performSegue("terms");
    advance(0.4);
    ASSERT_NE(login->presentedViewController(), nullptr);
    // The presented screen got the phone as its title through prepareForSegue, and the navigation
    // stack still holds only login.
    EXPECT_EQ(login->presentedViewController()->title(), "13800000000");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(StoryboardTest, AnUnknownSegueIsLoggedAndDoesNothing) {
    auto login = loadLogin();
    auto navigation = showNavigation(login);
    login->performSegue("nowhere");
    // A screen made directly by screen() has no storyboard, so a segue identifier registered for
    // login is unknown to it.
    screen("X")->performSegue("reset"); // not made by a storyboard
    EXPECT_TRUE(platformLogMentions("no segue with identifier 'nowhere'"));
    EXPECT_TRUE(platformLogMentions("no segue with identifier 'reset'"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(login->presentedViewController(), nullptr);
}

TEST_F(StoryboardTest, AControllerTakesItsViewFromItsNib) {
    Nib::registerNib("webview", [](const base::ObjectPtr& owner) -> std::vector<base::ObjectPtr> {
        auto view = std::make_shared<View>(Rect{0, 0, 375, 667});
        view->setTag(42);
        // The nib hands its view to the owner only when the owner is a ViewController. Without an
        // owner, as in Nib::instantiate, it just returns the view.
        if (auto controller = std::dynamic_pointer_cast<ViewController>(owner)) controller->setView(view);
        return {view};
    });
    auto fromNib = std::make_shared<ViewController>("webview");
    EXPECT_EQ(fromNib->view()->tag(), 42);
    EXPECT_EQ(Nib::instantiate("webview").size(), 1u);

    // With no nib registered under this name, the controller still gets a view and the platform
    // log names the missing nib.
    auto missing = std::make_shared<ViewController>("EmptyView");
    EXPECT_NE(missing->view(), nullptr); // a plain view in its place
    EXPECT_TRUE(platformLogMentions("'EmptyView'"));
}

} // namespace
} // namespace ui::testing
