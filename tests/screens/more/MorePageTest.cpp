/*
 * Drives the "more" tab of the whole app through taps and simulated server replies, and checks
 * what the page shows and what it opens. The fixture adds a few helpers to MoreAppTest: page()
 * finds the tab's controller, tapRow scrolls a row into view and taps it, logInWith changes the
 * account reply before logging in, and mailItem reads the right item on the tab controller's bar.
 * Each test sets a reply on sim before the action that sends its request, then uses await and
 * settle to wait for the reply and for the views to follow. Tests that change the shared /storeUrl
 * or /hotline setting put the saved value back at their end.
 */
#include "MoreTest.h"

#include "screens/more/QVMoreController.h"
#include "screens/more/QVNoticeController.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/models/config/QVConfigModel.h"
#include "core/models/records/AccountInfo.h"
#include "platform/base/AppSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewInspector.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVWebViewController.h"
#include "shell/access/QVPasswordManageController.h"

#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using more_test::Json;
using Row = QVMoreController::Row;

class MorePageTest : public more_test::MoreAppTest {
protected:
    std::shared_ptr<QVMoreController> page() const {
        // Reads the controller at the more tab's slot rather than the top screen, so it still
        // answers while another screen is pushed; the cast gives null if that slot holds another
        // type.
        return std::dynamic_pointer_cast<QVMoreController>(mainController()->viewControllers().at(QVMainController::kMoreTab));
    }

    // The "more" tab selected, its view on screen.
    std::shared_ptr<QVMoreController> openMore() {
        selectTab(QVMainController::kMoreTab);
        auto more = page();
        // gtest's ASSERT macros compile only in functions returning void, so this is an EXPECT and
        // callers that need the page assert it again.
        EXPECT_TRUE(more);
        return more;
    }

    // A hidden row reports a height of 0, which is how the tests tell hidden rows from shown ones.
    double rowHeight(Row row) { return page()->tableView()->rectForRow(QVMoreController::indexPathOf(row)).size.height; }

    // Scrolls the row into view, as a person does, and taps it.
    void tapRow(Row row) {
        auto table = page()->tableView();
        // Settling after the unanimated scroll lets layout finish before the tap; if the tap
        // fails, InputDriver's reason is printed.
        table->scrollToRow(QVMoreController::indexPathOf(row), ui::TableView::ScrollPosition::none, false);
        settle();
        // An ASSERT in this void helper returns only from tapRow, not from the test, but the
        // failure is still recorded.
        ASSERT_TRUE(ui::ScrollDriver::tapRow(*table, QVMoreController::indexPathOf(row))) << ui::InputDriver::lastFailure();
        settle();
    }

    // A logged-in user whose account reply carries these values.
    void logInWith(std::int32_t bindStatus, std::int32_t isRealName, const std::string& phone = "13800000000") {
        // The reply is set before logging in, so the account query sent at login receives these
        // values.
        Json account = demoReply("getMyAccount");
        account["bindStatus"] = bindStatus;
        account["isrealname"] = isRealName;
        account["phonenumber"] = phone;
        sim->setReply("getMyAccount", account);
        logInWithAccount();
    }

    // The mail item on the tab controller's navigation bar, if any.
    std::shared_ptr<ui::BarButtonItem> mailItem() const { return mainController()->navigationItem().rightBarButtonItem(); }

};

TEST_F(MorePageTest, LoggedOutHidesTheUserRowsAndHeaderThenLoggingInShowsThem) {
    auto more = openMore();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->title(), base::localized("str_titel_more"));
    // While logged out, the card, password and logout rows collapse to height 0 and the other five
    // rows keep kRowHeight.
    for (Row row : {QVMoreController::rowCard, QVMoreController::rowPassword, QVMoreController::rowLogout})
        EXPECT_EQ(rowHeight(row), 0) << row;
    for (Row row : {QVMoreController::rowAbout, QVMoreController::rowCenter, QVMoreController::rowNotice,
                    QVMoreController::rowContact, QVMoreController::rowVersion})
        EXPECT_EQ(rowHeight(row), QVMoreController::kRowHeight) << row;
    // With no table header, a top inset takes its place, and the offset checked below sits at
    // minus that inset.
    EXPECT_EQ(more->tableView()->contentInset().top, QVMoreController::kLoggedOutTopInset);
    EXPECT_FALSE(more->tableView()->tableHeaderView());
    EXPECT_FALSE(mailItem());
    EXPECT_EQ(more->captionOf(QVMoreController::rowLogout)->text(), base::localized("str_logout"));
    EXPECT_EQ(more->currentVersion()->text(), "1.0.0");
    // What shows: no row of a user, each caption on its own, the first
    // group below the inset.
    const auto shown = ui::ViewInspector::visibleTexts(*more->tableView());
    for (const char* key : {"str_logout", "str_more_card", "str_more_password"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), base::localized(key)), 0) << key;
    EXPECT_EQ(more->tableView()->contentOffset().y, -QVMoreController::kLoggedOutTopInset);

    logInWith(17, 1);
    // Leaving the tab and coming back makes the page appear again, which redraws it for the
    // logged-in account.
    selectTab(QVMainController::kHomeTab);
    selectTab(QVMainController::kMoreTab);
    EXPECT_EQ(more->tableView()->tableHeaderView(), more->headerView());
    EXPECT_EQ(more->headerView()->frame().size.height, QVMoreController::kHeaderHeight);
    EXPECT_EQ(more->tableView()->contentInset().top, 0);
    // The default phone 13800000000 has its fourth to seventh characters replaced, giving
    // 138****0000.
    EXPECT_EQ(more->phoneNumber()->text(), "138****0000");
    for (Row row : {QVMoreController::rowCard, QVMoreController::rowPassword, QVMoreController::rowLogout})
        EXPECT_EQ(rowHeight(row), QVMoreController::kRowHeight) << row;
    EXPECT_EQ(more->tableView()->contentOffset().y, 0) << "the whole header shows";

    // Logged out again, the page shows from its first row, not under the bar.
    userModel->logout();
    settle();
    EXPECT_EQ(more->tableView()->contentOffset().y, -QVMoreController::kLoggedOutTopInset);
}

TEST_F(MorePageTest, TheUserLineMasksTheFourthToSeventhCharacter) {
    // Only values of at least seven characters are masked: 1381234 becomes 138****, while 138123
    // and the empty string show unchanged.
    struct Case {
        std::string phone, shown;
    } cases[] = {{"13812345678", "138****5678"}, {"1381234", "138****"}, {"138123", "138123"}, {"", ""}};
    logInWithAccount();
    auto more = openMore();
    for (const auto& c : cases) {
        Json account = demoReply("getMyAccount");
        account["phonenumber"] = c.phone;
        sim->setReply("getMyAccount", account);
        // The account is queried again for each case, and the await waits until the model holds
        // this case's phone before the label is read.
        userModel->queryMyAccountInfo();
        ASSERT_TRUE(await([&] { return userModel->getAccountInfo()->phoneNumber == c.phone; }));
        settle();
        EXPECT_EQ(more->phoneNumber()->text(), c.shown) << c.phone;
    }
}

TEST_F(MorePageTest, TheBankCardRowFollowsTheBindingState) {
    // Only 0 and 16 count as unbound here; 17 and -1 both show the bound text, hide the arrow and
    // shift the status label 20 points.
    struct Case {
        std::int32_t bindStatus;
        bool bound;
    } cases[] = {{0, false}, {16, false}, {17, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bindStatus);
        // Logging out first makes logInWith start a fresh login that carries this case's
        // bindStatus.
        if (userModel->isLogin()) userModel->logout();
        logInWith(c.bindStatus, 1);
        auto more = openMore();
        EXPECT_EQ(more->bindStatus()->text(), base::localized(c.bound ? "str_bind_card_succeed" : "str_bind_card_failed"));
        EXPECT_EQ(more->cardArrow()->isHidden(), c.bound);
        EXPECT_EQ(more->bindStatus()->transform().tx, c.bound ? 20 : 0);

        // The depth is recorded so a bound card's tap can be shown to push nothing.
        const auto depth = rootNavigation()->viewControllers().size();
        tapRow(QVMoreController::rowCard);
        if (c.bound) {
            EXPECT_EQ(rootNavigation()->viewControllers().size(), depth);
            continue;
        }
        auto web = std::dynamic_pointer_cast<QVWebViewController>(topScreen());
        ASSERT_TRUE(web);
        EXPECT_EQ(web->title(), base::localized("str_title_bind_card"));
        // value_or("?") turns a missing bind-card address into a failed comparison rather than an
        // exception.
        EXPECT_EQ(web->url(), userModel->queryBindCardWebSite().value_or("?"));
        // Popping back to the root gives the next case a fresh start on the more page.
        rootNavigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(MorePageTest, AnUnauthenticatedUserIsAskedToAuthenticateFirst) {
    // bindStatus 0 with isrealname 0 is a user who has not authenticated, so tapping the card row
    // alerts instead of pushing.
    logInWith(0, 0);
    openMore();
    tapRow(QVMoreController::rowCard);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), base::localized("hint_alert_user_authenticate"));
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), base::localized("str_cancel"));
    // Button 0 cancels: the alert closes and nothing is pushed. Button 1 below opens the
    // authentication screen.
    pressAlertButton(0);
    EXPECT_FALSE(alert());
    EXPECT_EQ(topScreen(), mainController());

    tapRow(QVMoreController::rowCard);
    pressAlertButton(1);
    EXPECT_EQ(topScreen()->storyboardIdentifier(), "authentication");
}

TEST_F(MorePageTest, TheNoticeDotComparesTheNewestIdWithTheSavedOne) {
    struct Case {
        std::int32_t newest, saved;
        bool dot;
    } cases[] = {{12, 11, true}, {12, 12, false}, {10, 12, false}};
    auto more = openMore();
    // The page's own query on appearing has come back first.
    ASSERT_TRUE(await([&] { return configModel->newNoticeId() == 3; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newest);
        QVSettings::saveNoticeId(c.saved);
        sim->setReply("getIdForNewCompanyNotice", {{"statusCode", 0}, {"statusMessage", ""}, {"id", c.newest}});
        // The counter is made before the query, so the single post it waits for comes from this
        // case's reply.
        auto newestIds = countPosts(QVNotificationName::new_noticeid);
        configModel->queryNewNoticeId();
        ASSERT_TRUE(await([&] { return newestIds->posts == 1; }));
        settle();
        EXPECT_EQ(!more->noticePoint()->isHidden(), c.dot);
    }

    // Opening the notices saves the newest id, and the dot stays hidden.
    QVSettings::saveNoticeId(11);
    sim->setReply("getIdForNewCompanyNotice", {{"statusCode", 0}, {"statusMessage", ""}, {"id", 12}});
    configModel->queryNewNoticeId();
    ASSERT_TRUE(await([&] { return configModel->newNoticeId() == 12; }));
    settle();
    ASSERT_FALSE(more->noticePoint()->isHidden());
    // Tapping the notices row saves the newest id, 12, and hides the dot right away.
    tapRow(QVMoreController::rowNotice);
    EXPECT_TRUE(more->noticePoint()->isHidden());
    EXPECT_EQ(QVSettings::getNoticeId(), 12);
    // Back on the page, the same newest id comes again: still no dot.
    auto newestIds = countPosts(QVNotificationName::new_noticeid);
    // Popping back makes the page query the newest id again; its post is awaited so the dot is
    // checked after that reply.
    rootNavigation()->popViewController(false);
    ASSERT_TRUE(await([&] { return newestIds->posts == 1; }));
    settle();
    EXPECT_TRUE(more->noticePoint()->isHidden());
}

TEST_F(MorePageTest, HelpCentreAndNoticesOpenTheNoticeScreenOfTheirType) {
    struct Case {
        Row row;
        const char* titleKey;
        std::int64_t type;
    } cases[] = {{QVMoreController::rowCenter, "str_more_help_center", 1}, {QVMoreController::rowNotice, "str_more_notice", 0}};
    openMore();
    for (const auto& c : cases) {
        // The count is taken before the tap so awaitRequests waits for the query that this new
        // screen sends.
        const auto queries = sim->requests("getCompanyNotice").size();
        tapRow(c.row);
        auto notices = std::dynamic_pointer_cast<QVNoticeController>(topScreen());
        ASSERT_TRUE(notices) << c.titleKey;
        EXPECT_EQ(notices->title(), base::localized(c.titleKey));
        EXPECT_EQ(notices->noticeType(), c.type);
        ASSERT_TRUE(awaitRequests("getCompanyNotice", queries + 1));
        // Dumping the JSON value compares the type as number text, so 1 must be sent as 1, not as
        // "1".
        EXPECT_EQ(sim->lastRequest("getCompanyNotice")->params.value("type", Json()).dump(), std::to_string(c.type));
        rootNavigation()->popViewController(false);
        settle();
    }
}

TEST_F(MorePageTest, TheMailItemShowsUnreadMessagesOnlyOnTheMoreTab) {
    logInWithAccount();
    struct Case {
        std::int32_t count;
        const char* image;
    } cases[] = {{3, "massage_nor"}, {0, "mail_2"}};
    for (const auto& c : cases) {
        sim->setReply("getUnReadMessageCount", {{"statusCode", 0}, {"statusMessage", ""}, {"count", c.count}});
        // Going to the home tab and back makes the more tab appear again, which sends a new count
        // query; the request count is taken between the two taps.
        selectTab(QVMainController::kHomeTab);
        const auto queries = sim->requests("getUnReadMessageCount").size();
        selectTab(QVMainController::kMoreTab);
        // Waits for both the model's count and the item, since the item is added only after the
        // count comes back.
        ASSERT_TRUE(await([&] { return userModel->unreadMessageCount() == c.count && mailItem(); }));
        settle();
        ASSERT_TRUE(mailItem()->image()) << c.image;
        EXPECT_EQ(mailItem()->image()->name(), c.image);
        EXPECT_GT(sim->requests("getUnReadMessageCount").size(), queries);
    }

    // Another tab: the item goes, and a late count does not bring it back.
    selectTab(QVMainController::kHomeTab);
    EXPECT_FALSE(mailItem());
    sim->setReply("getUnReadMessageCount", {{"statusCode", 0}, {"statusMessage", ""}, {"count", 5}});
    // A count arriving while the home tab is selected leaves the bar without the item.
    userModel->queryUnreadMessageCount();
    ASSERT_TRUE(await([&] { return userModel->unreadMessageCount() == 5; }));
    settle();
    EXPECT_FALSE(mailItem());
}

TEST_F(MorePageTest, TheVersionRowOpensTheStoreOnlyWithAPendingSecureUpdate) {
    auto more = openMore();
    const std::string store = base::AppSettings::shared().text("/storeUrl");
    struct Case {
        std::int64_t flag;
        std::string storeUrl;
        bool mark;
        bool opens;
    } cases[] = {{1, store, false, false}, {2, store, true, true}, {3, store, true, true},
                 {2, "http://localhost/app/update", true, false}, {2, "javascript:alert(1)", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        SCOPED_TRACE(c.storeUrl);
        base::AppSettings::shared().set("/storeUrl", c.storeUrl);
        Json reply = demoReply("checkVersion");
        reply["flag"] = c.flag;
        // Told apart by its text: this case's own answer, not one that an
        // earlier check left on its way.
        const std::string desc = reply.value("desc", std::string()) + " (" + std::to_string(&c - cases) + ")";
        reply["desc"] = desc;
        sim->setReply("checkVersion", reply);
        configModel->checkVersion();
        ASSERT_TRUE(await([&] { return configModel->versionUpdate() && configModel->versionUpdate()->desc == desc; }));
        // Going to the home tab and back redraws the page with the version reply that has just
        // been stored.
        selectTab(QVMainController::kHomeTab);
        selectTab(QVMainController::kMoreTab);
        EXPECT_EQ(!more->lbVersion()->isHidden(), c.mark);
        const auto opened = opener->opened().size();
        tapRow(QVMoreController::rowVersion);
        EXPECT_EQ(opener->opened().size(), opened + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(opener->opened().back(), c.storeUrl);
        }
    }
    // The shared setting is put back, since later tests read /storeUrl.
    base::AppSettings::shared().set("/storeUrl", store);
}

TEST_F(MorePageTest, TheHotlineCallsOnlyTheDigitsOfTheSetting) {
    const std::string hotline = base::AppSettings::shared().text("/hotline");
    struct Case {
        std::string setting;
        std::optional<std::string> url;
    } cases[] = {{"400-820-6688", "tel:4008206688"},
                 {"400 820 6688;https://evil.example", "tel:4008206688"},
                 {"客服", std::nullopt}};
    auto more = openMore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The static conversion is checked directly, then again through a tap that reads the
        // setting.
        EXPECT_EQ(QVMoreController::hotlineUrl(c.setting), c.url);
        base::AppSettings::shared().set("/hotline", c.setting);
        tapRow(QVMoreController::rowContact);
        if (!c.url) {
            EXPECT_FALSE(alert());
            continue;
        }
        ASSERT_TRUE(alert());
        // The alert's title is the setting as written, not the digits that are dialled.
        EXPECT_EQ(alert()->title(), c.setting);
        EXPECT_EQ(alert()->buttonTitleAtIndex(1), base::localized("str_call"));
        // Button 0 cancels, and the recording opener stays empty.
        pressAlertButton(0);
        EXPECT_TRUE(opener->opened().empty());
        tapRow(QVMoreController::rowContact);
        pressAlertButton(1);
        ASSERT_EQ(opener->opened().size(), 1u);
        EXPECT_EQ(opener->opened().back(), *c.url);
        EXPECT_FALSE(toastText());
        // A fresh opener for each case keeps the check that exactly one URL was opened true for
        // every case.
        opener = std::make_shared<ui::RecordingUrlOpener>();
        ui::Application::shared().setUrlOpener(opener);
    }
    base::AppSettings::shared().set("/hotline", hotline);
}

// Where nothing can dial (a desktop without a dialler), "呼叫" says so and
// tells the person to dial the number themselves.
TEST_F(MorePageTest, TheHotlineSaysSoWhereNothingCanDial) {
    const std::string hotline = base::AppSettings::shared().text("/hotline");
    // The tel scheme is reported as missing, so the call opens nothing and a toast appears
    // instead.
    opener->setSchemeInstalled("tel", false);
    auto more = openMore();
    tapRow(QVMoreController::rowContact);
    pressAlertButton(1);
    EXPECT_TRUE(opener->opened().empty());
    const auto toast = toastText();
    ASSERT_TRUE(toast);
    // The toast is the fmt_call_unavailable format filled with the configured hotline, and it must
    // contain that number.
    EXPECT_EQ(*toast, QVLocalizedFormat::localized("fmt_call_unavailable", hotline));
    EXPECT_NE(toast->find(hotline), std::string::npos);
}

TEST_F(MorePageTest, LogoutAsksFirstAndThenRedrawsTheLoggedOutPage) {
    logInWithAccount();
    // The counter starts before the page opens, so it catches the unread count asked while still
    // logged in.
    auto counts = countPosts(QVNotificationName::message_count);
    auto more = openMore();
    tapRow(QVMoreController::rowLogout);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), base::localized("str_logout_title"));
    EXPECT_EQ(alert()->message(), base::localized("str_logout_message"));
    // Button 0 cancels: the user stays logged in and the logout row keeps its height.
    pressAlertButton(0);
    EXPECT_TRUE(userModel->isLogin());
    EXPECT_EQ(rowHeight(QVMoreController::rowLogout), QVMoreController::kRowHeight);

    tapRow(QVMoreController::rowLogout);
    pressAlertButton(1);
    EXPECT_FALSE(userModel->isLogin());
    EXPECT_EQ(rowHeight(QVMoreController::rowLogout), 0);
    EXPECT_FALSE(more->tableView()->tableHeaderView());
    // Also once the unread count asked while logged in has come back.
    ASSERT_TRUE(await([&] { return counts->posts == 1; }));
    settle();
    EXPECT_FALSE(mailItem());
    // The page stays where it is.
    EXPECT_EQ(mainController()->selectedIndex(), QVMainController::kMoreTab);
    EXPECT_EQ(topScreen(), mainController());
}

TEST_F(MorePageTest, PasswordAndAboutRowsOpenTheirScreens) {
    logInWithAccount();
    openMore();
    tapRow(QVMoreController::rowPassword);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPasswordManageController>(topScreen()));
    rootNavigation()->popViewController(false);
    settle();

    // The about text of the demo data, then a failed reply with none held.
    tapRow(QVMoreController::rowAbout);
    // The web page is pushed only once the about reply has come, so the test waits for it before
    // reading the top screen.
    ASSERT_TRUE(await([&] { return std::dynamic_pointer_cast<QVWebViewController>(topScreen()) != nullptr; }));
    settle();
    auto web = std::dynamic_pointer_cast<QVWebViewController>(topScreen());
    EXPECT_EQ(web->title(), "关于我们");
    EXPECT_NE(web->htmlContent().find("<h3>关于我们</h3>"), std::string::npos);
    // The about text is requested as notice type 2.
    EXPECT_EQ(sim->lastRequest("getCompanyNotice")->params.value("type", Json()).dump(), "2");
    rootNavigation()->popViewController(false);
    settle();
}

} // namespace

namespace {

// The about page opens once per tap, and only over the more page: a reply
// that comes after the person went to another tab opens nothing.
TEST_F(MorePageTest, TheAboutPageOpensOncePerTapAndOnlyOverTheMorePage) {
    // Counts web pages anywhere on the root stack, to catch a page pushed behind another screen.
    auto pagesOnStack = [&] {
        std::size_t count = 0;
        for (const auto& c : rootNavigation()->viewControllers())
            if (std::dynamic_pointer_cast<QVWebViewController>(c)) ++count;
        return count;
    };
    struct Case {
        const char* what;
        bool leaveForHome;
        std::size_t pages;
    } cases[] = {{"two taps", false, 1}, {"a tap, then the home tab", true, 0}};
    openMore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ReplyGate gate;
        // The handler blocks on the gate until the test opens it, which holds the reply back while
        // the second tap or the tab switch happens.
        sim->setHandler("getCompanyNotice", [&gate, reply = demoReply("getCompanyNotice@type=2")](
                                                const sim::RecordedRequest&) {
            gate.wait();
            return reply;
        });
        const auto asked = sim->requests("getCompanyNotice").size();
        auto abouts = countPosts(QVNotificationName::more_about);
        tapRow(QVMoreController::rowAbout);
        // Waiting until the first query has been sent ensures the second action happens while that
        // query is still unanswered.
        ASSERT_TRUE(awaitRequests("getCompanyNotice", asked + 1));
        if (c.leaveForHome) {
            selectTab(QVMainController::kHomeTab);
        } else {
            tapRow(QVMoreController::rowAbout);
        }
        gate.open();
        ASSERT_TRUE(await([&] { return abouts->posts == 1; }));
        settle();
        // The second tap sends no query of its own while the first is still pending.
        EXPECT_EQ(sim->requests("getCompanyNotice").size(), asked + 1) << "one query per tap";
        EXPECT_EQ(pagesOnStack(), c.pages);
        if (c.leaveForHome) {
            EXPECT_EQ(topScreen(), mainController()) << "nothing over the home tab";
        }
        rootNavigation()->popToRootViewController(false);
        selectTab(QVMainController::kMoreTab);
        // Cleared before the next case, because this handler refers to a gate that ends with this
        // loop iteration.
        sim->clearReplies();
    }
}

TEST_F(MorePageTest, AFailedAboutReplyStillOpensThePageUnderItsOwnTitle) {
    // An HTTP 500 reply still pushes the web page, titled with the localized about-us string and
    // with no heading in its HTML.
    sim->setFault("getCompanyNotice", sim::Fault::httpStatus(500));
    openMore();
    tapRow(QVMoreController::rowAbout);
    ASSERT_TRUE(await([&] { return std::dynamic_pointer_cast<QVWebViewController>(topScreen()) != nullptr; }));
    settle();
    auto web = std::dynamic_pointer_cast<QVWebViewController>(topScreen());
    EXPECT_EQ(web->title(), base::localized("str_more_about_us"));
    EXPECT_EQ(web->htmlContent().find("<h3>"), std::string::npos);
}

} // namespace
