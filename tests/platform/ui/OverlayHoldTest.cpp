#include "UiTest.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/OverlayHold.h"
#include "platform/ui/ProgressHud.h"

#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class Log : public AlertViewDelegate {
public:
    std::vector<std::string> calls;
    void alertViewDidDismiss(AlertView& alert, std::int64_t) override {
        calls.push_back("dismissed " + alert.title().value_or(""));
    }
};

// A front view that must stay in front, with a screen beneath it.
class OverlayHoldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        beneath->setFrame(window->bounds());
        front->setFrame(window->bounds());
        window->addSubview(beneath);
        window->addSubview(front);
        OverlayHold::hold(front);
    }

    std::shared_ptr<AlertView> alert(const std::string& title) {
        return std::make_shared<AlertView>(title, std::nullopt, log, "确定");
    }

    static std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        for (const auto& a : AlertView::visibleAlerts()) titles.push_back(a->title().value_or(""));
        return titles;
    }

    std::shared_ptr<View> beneath = std::make_shared<View>();
    std::shared_ptr<View> front = std::make_shared<View>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// Alerts, sheets and HUDs outside the front view wait, in the order they
// came; a HUD on the front view shows. Releasing for the front view shows
// them, and a text HUD's own delay counts from then.
TEST_F(OverlayHoldTest, WhatComesWhileHeldShowsWhenReleased) {
    auto first = alert("转让成功");
    first->show();
    auto sheet = std::make_shared<ActionSheet>("分享", log, "取消", std::nullopt, std::vector<std::string>{"微信"});
    sheet->showInView(*window);
    auto notice = ProgressHud::showHUDAddedTo(*window, false);
    notice->setRemoveFromSuperViewOnHide(true);
    notice->hide(false, 2.0);
    auto wait = ProgressHud::showHUDAddedTo(*beneath, false);
    auto own = ProgressHud::showHUDAddedTo(*front, false);

    EXPECT_EQ(shownTitles(), std::vector<std::string>{});
    EXPECT_FALSE(notice->isShown());
    EXPECT_FALSE(wait->isShown());
    EXPECT_TRUE(own->isShown()) << "the front view's own HUD";
    advance(5);
    EXPECT_EQ(notice->superview(), window.get()) << "its delay has not begun";

    OverlayHold::release(*beneath);
    EXPECT_TRUE(OverlayHold::isHeld()) << "released only for the front view";
    OverlayHold::release(*front);
    EXPECT_FALSE(OverlayHold::isHeld());
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"转让成功", "分享"}));
    EXPECT_EQ(AlertView::frontAlert(), sheet);
    EXPECT_TRUE(notice->isShown());
    EXPECT_TRUE(wait->isShown());
    advance(1.999);
    EXPECT_TRUE(notice->isShown());
    advance(0.001);
    EXPECT_EQ(notice->superview(), nullptr);
}

// What is taken back while it waits never shows; dropping forgets what
// waits, but an alert that must be answered waits on.
TEST_F(OverlayHoldTest, WhatIsTakenBackOrDroppedNeverShows) {
    auto dismissed = alert("dismissed");
    dismissed->show();
    dismissed->dismissWithClickedButtonIndex(0, false);
    auto hidden = ProgressHud::showHUDAddedTo(*beneath, false);
    hidden->setRemoveFromSuperViewOnHide(true);
    ProgressHud::hideHUDForView(*beneath, false);
    EXPECT_EQ(hidden->superview(), nullptr);

    auto dropped = alert("dropped");
    dropped->show();
    auto droppedHud = ProgressHud::showHUDAddedTo(*window, false);
    droppedHud->setRemoveFromSuperViewOnHide(true);
    auto forced = alert("forced");
    forced->setMustBeAnswered(true);
    forced->show();
    OverlayHold::drop();
    EXPECT_EQ(droppedHud->superview(), nullptr);
    EXPECT_TRUE(OverlayHold::isHeld()) << "dropping is not releasing";

    OverlayHold::release(*front);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"forced"});
    EXPECT_FALSE(droppedHud->isShown());
    EXPECT_FALSE(hidden->isShown());
}

// Closing everything while held closes what is open, but an alert that
// must be answered waits, unseen and its delegate untold, and comes back at
// the release. Without a hold it closes like the others.
TEST_F(OverlayHoldTest, AnAlertThatMustBeAnsweredComesBackAfterTheHold) {
    OverlayHold::release(*front);
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        log->calls.clear();
        auto forced = alert("forced");
        forced->setMustBeAnswered(true);
        forced->show();
        alert("other")->show();
        if (held) OverlayHold::hold(front);
        AlertView::dismissAll();
        EXPECT_EQ(shownTitles(), std::vector<std::string>{});
        const std::vector<std::string> told =
            held ? std::vector<std::string>{"dismissed other"}
                 : std::vector<std::string>{"dismissed other", "dismissed forced"};
        EXPECT_EQ(log->calls, told);

        OverlayHold::release(*front);
        const std::vector<std::string> back = held ? std::vector<std::string>{"forced"} : std::vector<std::string>{};
        EXPECT_EQ(shownTitles(), back);
        AlertView::resetForTesting();
    }
}

} // namespace
} // namespace ui
