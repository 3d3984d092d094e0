/*
 * Tests a TabBarController shown inside a navigation controller. It covers which tab shows and
 * loads, how selection in code differs from a tap, what the delegate is asked, how the bar
 * reflects tab items, and what replacing the tabs does. Each tab is a RecordingController that
 * logs its lifecycle calls, and RecordingTabDelegate writes to the same log. One ordered list
 * therefore shows delegate questions interleaved with appearance calls. take() drains that list,
 * so each check sees only what the last action produced.
 */
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "tests/platform/ui/ControllerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

// Records what it is asked and told; refuses the tabs in `refused`.
class RecordingTabDelegate : public TabBarControllerDelegate {
public:
    explicit RecordingTabDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool tabBarControllerShouldSelect(TabBarController&, ViewController& controller) override {
        log_->push_back("should " + name(controller));
        // A tab is refused only when its name equals refused, so with refused empty every tab is
        // allowed.
        return name(controller) != refused;
    }
    void tabBarControllerDidSelect(TabBarController&, ViewController& controller) override {
        log_->push_back("did " + name(controller));
    }
    std::string refused;

private:
    // Every controller passed in must be a RecordingController, as SetUp makes them.
    static std::string name(ViewController& c) { return static_cast<RecordingController&>(c).name(); }
    std::shared_ptr<Log> log_;
};

class TabBarControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        for (const char* name : {"T0", "T1", "T2"}) {
            auto tab = screen(name);
            tab->tabBarItem().setTitle(name);
            tabs.push_back(tab);
        }
        controller = std::make_shared<TabBarController>();
        controller->setViewControllers({tabs[0], tabs[1], tabs[2]});
        delegate = std::make_shared<RecordingTabDelegate>(log);
        controller->setDelegate(delegate);
        // Showing the tab controller inside a navigation controller puts it in the window, so the
        // first tab appears before any test body runs.
        navigation = showNavigation(controller);
    }

    std::vector<std::shared_ptr<RecordingController>> tabs;
    std::shared_ptr<TabBarController> controller;
    std::shared_ptr<RecordingTabDelegate> delegate;
    std::shared_ptr<RecordingNavigation> navigation;
};

TEST_F(TabBarControllerTest, TheFirstTabShowsAndOnlyItLoads) {
    EXPECT_EQ(controller->selectedIndex(), 0u);
    EXPECT_TRUE(tabs[0]->isVisible());
    // Unselected tabs load their views only when shown, yet each already knows its tab bar
    // controller.
    EXPECT_FALSE(tabs[1]->isViewLoaded());
    EXPECT_EQ(tabs[1]->tabBarController(), controller);
    EXPECT_EQ(ControllerDriver::topMostViewController(*window), tabs[0]);
}

TEST_F(TabBarControllerTest, SelectingInCodeSwitchesWithoutTheDelegate) {
    controller->setSelectedIndex(1);
    // There is no should or did entry, so selection in code bypasses the delegate. The new tab
    // loads between the old tab's willDisappear and its own willAppear.
    EXPECT_THAT(take(), ElementsAre("T0 willDisappear", "T1 viewDidLoad", "T1 willAppear", "T0 didDisappear",
                                    "T1 didAppear"));
    controller->setSelectedViewController(tabs[2]);
    EXPECT_EQ(controller->selectedIndex(), 2u);
    // An index past the last tab is ignored, leaving tab 2 selected both in the controller and on
    // the bar's buttons.
    controller->setSelectedIndex(7); // no such tab
    EXPECT_EQ(controller->selectedIndex(), 2u);
    EXPECT_TRUE(controller->tabBar()->buttons()[2]->isSelected());
    EXPECT_FALSE(controller->tabBar()->buttons()[1]->isSelected());
}

TEST_F(TabBarControllerTest, ATapAsksAndTellsTheDelegate) {
    EXPECT_TRUE(ControllerDriver::tapTab(*controller, 1));
    // The delegate is asked before any lifecycle call and told only after the switch completes.
    EXPECT_THAT(take(), ElementsAre("should T1", "T0 willDisappear", "T1 viewDidLoad", "T1 willAppear",
                                    "T0 didDisappear", "T1 didAppear", "did T1"));
    // Tapping the tab that is already selected still goes through the delegate but starts no
    // transition.
    ControllerDriver::tapTab(*controller, 1); // the selected tab again: asked and told, nothing else
    EXPECT_THAT(take(), ElementsAre("should T1", "did T1"));
}

TEST_F(TabBarControllerTest, ARefusedTapKeepsTheTab) {
    delegate->refused = "T2";
    ControllerDriver::tapTab(*controller, 2);
    // A refusal stops everything after the question, so the selection stays at 0. Tapping index 3,
    // past the last tab, returns false.
    EXPECT_THAT(take(), ElementsAre("should T2"));
    EXPECT_EQ(controller->selectedIndex(), 0u);
    EXPECT_FALSE(ControllerDriver::tapTab(*controller, 3));
}

TEST_F(TabBarControllerTest, ItsTitleAndItemsShowInTheNavigationBarAboveIt) {
    auto bar = navigation->navigationBar();
    // The tab controller's own title and navigation item appear in the navigation bar that
    // encloses it.
    controller->setTitle("我的账户");
    EXPECT_EQ(bar->titleLabel()->text(), "我的账户");
    int taps = 0;
    auto item = std::make_shared<BarButtonItem>("设置", BarButtonItem::Style::plain, [&](BarButtonItem&) { ++taps; });
    controller->navigationItem().setRightBarButtonItem(item);
    EXPECT_TRUE(ControllerDriver::tapBarButtonItem(*item));
    EXPECT_EQ(taps, 1);
}

TEST_F(TabBarControllerTest, TheBarShowsTheItems) {
    auto bar = controller->tabBar();
    // Changing a tab's item updates its button and badge on the bar. A nullopt badge removes the
    // label, and a tab that never had a badge has no label.
    tabs[1]->tabBarItem().setBadgeValue("3");
    tabs[1]->tabBarItem().setTitle("投资");
    ASSERT_EQ(bar->buttons().size(), 3u);
    EXPECT_EQ(bar->buttons()[1]->currentTitle(), "投资");
    ASSERT_NE(bar->badgeLabel(1), nullptr);
    EXPECT_EQ(bar->badgeLabel(1)->text(), "3");
    EXPECT_EQ(bar->badgeLabel(0), nullptr);
    tabs[1]->tabBarItem().setBadgeValue(std::nullopt);
    EXPECT_EQ(bar->badgeLabel(1), nullptr);
}

TEST_F(TabBarControllerTest, ReplacingTheTabsKeepsTheSelectedOneWhenItStays) {
    controller->setSelectedIndex(1);
    take();
    std::weak_ptr<RecordingController> dropped = tabs[0];
    // T1 stays selected at index 1 in the new order, while T0 is dropped and loses its tab bar
    // controller.
    controller->setViewControllers({tabs[2], tabs[1]});
    EXPECT_EQ(controller->selectedIndex(), 1u);
    EXPECT_TRUE(tabs[1]->isVisible());
    EXPECT_EQ(tabs[0]->tabBarController(), nullptr);
    // Once the test drops its own reference, the weak pointer expires, which shows the tab
    // controller kept no strong reference to T0.
    tabs[0].reset();
    EXPECT_TRUE(dropped.expired());
}

} // namespace
} // namespace ui::testing
