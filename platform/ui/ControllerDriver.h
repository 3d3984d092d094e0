#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

class BarButtonItem;
class NavigationController;
class TabBarController;
class ViewController;
class Window;

// Drives and reads the controllers as a person sees them: taps on the
// buttons of the bars and on tabs go through the touch path (InputDriver),
// the back swipe is a finger dragged from the left edge. Main thread only.
class ControllerDriver {
public:
    // Taps the button that shows the item in a navigation bar; false when
    // no bar shows it.
    static bool tapBarButtonItem(const BarButtonItem& item);
    // Taps the bar's back button; false when it shows none.
    static bool tapBackButton(NavigationController& navigation);
    // Taps the tab's button in the tab bar; false when there is no such tab
    // or its bar is not on screen.
    static bool tapTab(TabBarController& tabs, std::size_t index);
    // An edge swipe over the navigation controller's view, from the left
    // edge across `fraction` of its width (more than half completes the
    // pop, less lets it go back).
    static void swipeBack(NavigationController& navigation, double fraction = 0.75);

    static std::vector<std::shared_ptr<ViewController>> navigationStack(const NavigationController& navigation);
    // The window's root, then each controller presented above it in turn.
    static std::vector<std::shared_ptr<ViewController>> presentedChain(const Window& window);
    // What a person looks at: the top of the presented chain, then within
    // it the top of each navigation stack and the selected tab.
    static std::shared_ptr<ViewController> topMostViewController(const Window& window);
    // Whether the tab bar is on screen (not hidden, and in a window).
    static bool isTabBarVisible(TabBarController& tabs);
    // Whether a navigation controller the window shows is in a transition
    // (a push, a pop, a swipe back): in the root, its children or what they
    // present.
    static bool isTransitioning(const Window& window);
};

} // namespace ui
