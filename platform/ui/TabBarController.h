#pragma once

#include "platform/ui/TabBarControllerDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class ContainerView;
class TabBar;

// Screens side by side behind a tab bar; it owns them and shows the
// selected one. Selecting in code changes the tab without asking or telling
// the delegate; a tap on the bar asks the delegate whether the tab may be
// selected and, when it may, selects it and tells the delegate (also when
// the tapped tab was already selected). While on screen, a change of tab
// makes the old screen disappear and the new one appear, not animated, in
// the order old will disappear, new will appear, old did disappear, new
// did appear.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    // Selects the first tab when nothing (or a tab that has left) was selected.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

    // Nothing while there are no tabs.
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<TabBar> tabBar();
    // Hides the bar while a navigation controller in the selected tab shows
    // a screen that was pushed with hidesBottomBarWhenPushed.
    void updateTabBarVisibility();

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    void select(std::size_t index);
    void userTapped(std::size_t index);
    Rect contentFrame(const ViewController& controller) const;
    void layoutContent();
    void showSelectedView();

    std::shared_ptr<ContainerView> container_;
    std::shared_ptr<TabBar> tabBar_;
    std::optional<std::size_t> selected_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace ui
