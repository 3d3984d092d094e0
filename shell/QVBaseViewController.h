#pragma once

#include "platform/ui/EmptyViewSlot.h"
#include "shell/QVEmptyView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>

// The base of the app's screens: the empty-list placeholder, the login flow
// for a reply that needs a login, and short text notices.
class QVBaseViewController : public ui::ViewController {
public:
    using ui::ViewController::ViewController;

    // The placeholder, made on first use and kept (null when the nib is not
    // registered).
    std::shared_ptr<QVEmptyView> emptyView();
    // Puts the placeholder on top of the view, over the view's frame less
    // 158 points of height (the bars and the footer). Subclasses that move
    // it call the base first.
    virtual void showEmptyView();
    void hideEmptyView();

    // A result of -6 (not logged in) opens the login flow; any other does
    // nothing.
    void handleUserNotLogin(std::int64_t result);
    // The text in a text-only HUD over the view for 2 seconds.
    void showAlertViewWithMessage(const std::string& text);

    // The notice of showAlertViewWithMessage over any view: system font of
    // 13 points on black at 0.8.
    static void showTextNotice(ui::View& view, const std::string& text);
    static constexpr double noticeDuration = 2.0;

    // Whether the screen, having disappeared, is gone (popped, or its flow
    // dismissed) rather than covered: what it waits for is given up.
    bool isGone() const;

protected:
    ui::EmptyViewSlot& emptyViewSlot() { return emptySlot_; }

private:
    ui::EmptyViewSlot emptySlot_{QVEmptyView::slotFactory()};
};
