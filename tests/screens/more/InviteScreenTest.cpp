#include "MoreTest.h"

#include "screens/account/QVAccountController.h"
#include "screens/account/QVAccountScenes.h"
#include "screens/more/QVFriendListController.h"
#include "screens/more/QVInviteFriendCell.h"
#include "screens/more/QVMyInviteController.h"

#include "core/foundation/QVNotificationName.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "shell/share/QVShareButtton.h"
#include "shell/share/QVShareView.h"

#include <gtest/gtest.h>

namespace {

using more_test::Json;

// The invitation page as the account page opens it, on the demo data (two
// friends, 60 yuan) unless a test serves other replies.
class InviteScreenTest : public more_test::MoreAppTest {
protected:
    void registerScenes() override {
        MoreAppTest::registerScenes();
        registerAccountScenes();
        // The app registers the account scenes before the "more" ones,
        // which replace the placeholder of the invitation.
        registerMoreScenes();
    }

    // Taps the account page's invitation row (logging in and opening the
    // account tab first, when not done yet) and waits for the summary's
    // reply when asked.
    std::shared_ptr<QVMyInviteController> openInvite(bool awaitSummary = true) {
        if (!userModel->isLogin()) {
            logInWithAccount();
            selectTab(QVMainController::kAccountTab);
        }
        auto account = std::dynamic_pointer_cast<QVAccountController>(mainController()->viewControllers()[2]);
        EXPECT_TRUE(account);
        if (!account) return nullptr;
        auto posts = countPosts(QVNotificationName::invite_friend);
        auto table = account->tableView();
        const ui::IndexPath row{QVAccountController::inviteRow / 10, QVAccountController::inviteRow % 10};
        table->scrollToRow(row, ui::TableView::ScrollPosition::middle, false);
        EXPECT_TRUE(ui::ScrollDriver::tapRow(*table, row));
        settle();
        auto screen = std::dynamic_pointer_cast<QVMyInviteController>(topScreen());
        EXPECT_TRUE(screen);
        if (screen && awaitSummary) {
            EXPECT_TRUE(await([&] { return posts->posts == 1; }));
            settle();
        }
        return screen;
    }

    // Taps the friend count and answers the friend list on top.
    std::shared_ptr<QVFriendListController> openFriendList(QVMyInviteController& screen) {
        EXPECT_TRUE(ui::InputDriver::tap(*screen.friendCountView()));
        settle();
        auto list = std::dynamic_pointer_cast<QVFriendListController>(topScreen());
        EXPECT_TRUE(list);
        return list;
    }

    // Presses invite and waits for the share text's reply.
    void pressInvite(QVMyInviteController& screen) {
        auto posts = countPosts(QVNotificationName::invite_code);
        ASSERT_TRUE(ui::InputDriver::tap(*screen.inviteButton()));
        ASSERT_TRUE(await([&] { return posts->posts == 1; }));
        settle();
    }

    std::shared_ptr<QVShareView> panel() const {
        for (const auto& view : window->subviews())
            if (auto found = std::dynamic_pointer_cast<QVShareView>(view); found && found->superview()) return found;
        return nullptr;
    }

    static std::vector<std::string> figures(const QVMyInviteController& screen) {
        return {screen.friendCount()->text(), screen.reward()->text()};
    }

    static std::vector<std::string> row(const QVInviteFriendCell& cell) {
        return {cell.nameLabel()->text(), cell.moneyLabel()->text(), cell.timeLabel()->text()};
    }

    // A friend-list reply of `count` friends, the rewards 5 yuan each.
    static Json friends(int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"nickname", "好友" + std::to_string(i)}, {"redmoneyamount", 5},
                            {"inviteeregdate", "2016-10-" + std::to_string(10 + i)}, {"statu", 1},
                            {"moneystatus", 1}, {"way", 1}});
        return {{"statusCode", 0}, {"statusMessage", ""}, {"invitenum", count}, {"invitemoney", 5 * count},
                {"inviteFriendList", list}};
    }

    static Json refused() { return {{"statusCode", 1}, {"statusMessage", "系统繁忙"}}; }
};

// Each visit from the account page asks the summary once and shows it;
// before the first reply, and when a reply is refused, the figures stay as
// they were (0 at first) and the page says so.
TEST_F(InviteScreenTest, OpenedFromTheAccountPageShowsTheSummary) {
    struct Visit {
        bool refused;
        std::vector<std::string> figures;
        std::optional<std::string> toast;
    };
    const auto error = base::localized("hint_alert_invitefriends_error");
    const Visit visits[] = {{true, {"0人", "0.00元"}, error}, {false, {"2人", "60.00元"}, std::nullopt},
                            {true, {"2人", "60.00元"}, error}};
    std::size_t asked = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE(asked);
        if (v.refused) sim->queueReply("getInviteFriendList", refused());
        auto screen = openInvite();
        ASSERT_TRUE(screen);
        EXPECT_EQ(sim->requests("getInviteFriendList").size(), ++asked);
        EXPECT_EQ(screen->title(), base::localized("str_title_invite_friend"));
        EXPECT_EQ(screen->friendCountLabel()->text(), base::localized("str_invite_friends_count"));
        EXPECT_EQ(screen->inviteRewardLab()->text(), base::localized("str_invite_reward"));
        EXPECT_EQ(screen->inviteButton()->titleForState(ui::controlStateNormal), base::localized("str_invite"));
        EXPECT_TRUE(screen->bannerView()->image());
        EXPECT_EQ(figures(*screen), v.figures);
        EXPECT_EQ(toastText(), v.toast);
        ui::Toast::hideCurrent();
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

// Invite records its statistics event, asks the share text at every press
// and offers the share panel with the invitation; with none of the social
// apps installed it holds only the browser, which opens the link.
TEST_F(InviteScreenTest, InviteOpensTheSharePanel) {
    auto screen = openInvite();
    ASSERT_TRUE(screen);
    for (std::size_t press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        pressInvite(*screen);
        EXPECT_EQ(sim->requests("getInviteCode").size(), press);
        EXPECT_EQ(sim->lastRequest("getInviteCode")->params.value("type", 0), 1);
        auto shown = panel();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->shareUrl(), sim->baseUrl() + "static/invite.html?code=DEMO10001");
        EXPECT_EQ(shown->title(), "邀请好友，一起赚钱");
        EXPECT_EQ(shown->content(), "注册即送50元红包，好友投资你也有奖励！");
        EXPECT_EQ(shown->iconUrl(), sim->baseUrl() + "static/share/invite.png");
        EXPECT_EQ(shown->shareId(), "invite");
        EXPECT_EQ(shown->shareManagerType(), 0);
        ASSERT_EQ(shown->shareArray().size(), 1u);
        EXPECT_EQ(shown->shareArray()[0].shareType, QVShareModel::browser);
        advance(QVShareView::animationDuration);
        std::shared_ptr<QVShareButtton> browser;
        for (const auto& child : shown->contentView()->subviews())
            if ((browser = std::dynamic_pointer_cast<QVShareButtton>(child))) break;
        ASSERT_TRUE(browser);
        ASSERT_TRUE(ui::InputDriver::tap(*browser));
        advance(QVShareView::animationDuration);
        settle();
        EXPECT_FALSE(panel());
        ASSERT_EQ(opener->opened().size(), press);
        EXPECT_EQ(opener->opened().back(), sim->baseUrl() + "static/invite.html?code=DEMO10001");
    }
    ASSERT_TRUE(await([&] {
        for (const auto& request : sim->requests("sendLoginDataLog")) {
            const Json& body = request.params;
            if (body.is_object() && body.value("pageId", Json()) == Json(118) &&
                body.value("controlId", Json()) == Json(21) && body.value("eventId", Json()) == Json(4))
                return true;
        }
        return false;
    }));
}

// No panel opens without a usable share text: a refused reply, a reply
// without a link, or a link that is not a web address.
TEST_F(InviteScreenTest, NoPanelWithoutAUsableShareText) {
    const Json reply = demoReply("getInviteCode");
    const auto withLink = [&](const char* link) {
        Json changed = reply;
        if (link) changed["code"] = link;
        else changed.erase("code");
        return changed;
    };
    const Json cases[] = {refused(), withLink(nullptr), withLink("javascript:alert(1)"),
                          withLink("file:///etc/passwd"), withLink("p2p://invite?code=1")};
    auto screen = openInvite();
    ASSERT_TRUE(screen);
    for (const Json& c : cases) {
        SCOPED_TRACE(c.dump());
        sim->queueReply("getInviteCode", c);
        pressInvite(*screen);
        EXPECT_EQ(toastText(), base::localized("hint_share_error"));
        EXPECT_FALSE(panel());
        ui::Toast::hideCurrent();
    }
    EXPECT_TRUE(opener->opened().empty());
}

// The friend count opens the list of the summary's friends under the head
// strip; a pull asks it again and the page shows the new figures on return.
TEST_F(InviteScreenTest, FriendListShowsTheInvitedFriends) {
    auto screen = openInvite();
    ASSERT_TRUE(screen);
    auto list = openFriendList(*screen);
    ASSERT_TRUE(list);
    EXPECT_EQ(sim->requests("getInviteFriendList").size(), 1u); // the summary is held
    EXPECT_EQ(list->title(), base::localized("str_title_friend_list"));
    EXPECT_EQ(list->headView()->frame().size.height, QVFriendListController::headHeight);
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRows(0), 2u);
    EXPECT_EQ(table->rectForRow({0, 0}).size.height, QVInviteFriendCell::rowHeight);
    auto first = std::dynamic_pointer_cast<QVInviteFriendCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(row(*first), (std::vector<std::string>{"139****5678", "30.00", "2016-10-12"}));
    EXPECT_FALSE(list->emptyView() && list->emptyView()->superview());

    // Twenty friends, row by row as a finger scrolls: every row shows its
    // own friend, also in a reused cell.
    sim->setReply("getInviteFriendList", friends(20));
    pull(*table);
    ASSERT_TRUE(awaitRequests("getInviteFriendList", 2));
    ASSERT_TRUE(await([&] { return table->numberOfRows(0) == 20u; }));
    settle();
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        table->scrollToRow({0, i}, ui::TableView::ScrollPosition::bottom, false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<QVInviteFriendCell>(table->cellForRow({0, i}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(row(*cell), (std::vector<std::string>{"好友" + std::to_string(i), "5.00",
                                                        "2016-10-" + std::to_string(10 + i)}));
    }

    rootNavigation()->popViewController(false);
    settle();
    EXPECT_EQ(figures(*screen), (std::vector<std::string>{"20人", "100.00元"}));
}

// Before any summary has come the friend count asks it and opens the list
// at once, empty under the head strip; the rows come with the reply. A
// refused pull keeps them and says so.
TEST_F(InviteScreenTest, FriendListBeforeTheSummaryAndOnARefusedPull) {
    sim->queueReply("getInviteFriendList", refused());
    auto screen = openInvite();
    ASSERT_TRUE(screen);
    ui::Toast::hideCurrent();
    sim->setReply("getInviteFriendList", friends(0));
    sim->queueReply("getInviteFriendList", friends(1));
    // The reply comes late, so the list is seen before it.
    ::sim::Fault slow = ::sim::Fault::delayed(std::chrono::milliseconds(500));
    slow.times = 1;
    sim->setFault("getInviteFriendList", slow);
    auto list = openFriendList(*screen);
    ASSERT_TRUE(list);
    auto table = list->tableView();
    EXPECT_EQ(table->numberOfRows(0), 0u);
    auto empty = list->emptyView();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->superview());
    EXPECT_EQ(empty->frame().origin.y, QVFriendListController::headHeight);
    ASSERT_TRUE(awaitRequests("getInviteFriendList", 2));
    ASSERT_TRUE(await([&] { return table->numberOfRows(0) == 1u; }));
    settle();
    EXPECT_FALSE(empty->superview());
    auto cell = std::dynamic_pointer_cast<QVInviteFriendCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(row(*cell), (std::vector<std::string>{"好友0", "5.00", "2016-10-10"}));

    sim->queueReply("getInviteFriendList", refused());
    pull(*table);
    ASSERT_TRUE(awaitRequests("getInviteFriendList", 3));
    ASSERT_TRUE(await([&] { return toastText().has_value(); }));
    settle();
    EXPECT_EQ(toastText(), base::localized("hint_alert_invitefriends_error"));
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_EQ(table->numberOfRows(0), 1u);

    // An empty summary shows the placeholder below the strip.
    ui::Toast::hideCurrent();
    pull(*table);
    ASSERT_TRUE(awaitRequests("getInviteFriendList", 4));
    ASSERT_TRUE(await([&] { return table->numberOfRows(0) == 0u; }));
    settle();
    EXPECT_TRUE(empty->superview());
    EXPECT_EQ(empty->frame().origin.y, QVFriendListController::headHeight);
}

} // namespace
