#include "AccessAppTest.h"

#include "shell/access/QVAuthentication.h"
#include "shell/access/QVTextField.h"

#include "core/transport/QVUrlManager.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPresentations.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVWebViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

constexpr const char* kName = "张三";
constexpr const char* kCard = "11010119900307123X";
// "认证成功", percent-escaped as the platform's pages send it.
constexpr const char* kSuccess = "status=1&message=%E8%AE%A4%E8%AF%81%E6%88%90%E5%8A%9F";

class AuthenticationScreenTest : public access_test::AccessAppTest {
protected:
    void SetUp() override {
        AccessAppTest::SetUp();
        // Installed after the base SetUp has launched the app and removed before the base TearDown
        // runs, so the fake serves only this test's app.
        ui::HttpsPreCheck::setShared(preCheck);
        // Both are kept so tests can compare the root stack against exactly the tab controller
        // once a flow has closed.
        appNav = rootNavigation();
        tabs = mainController();
    }
    void TearDown() override {
        ui::HttpsPreCheck::setShared(nullptr);
        AccessAppTest::TearDown();
    }

    // Pushed from the "more" page: the scene as the app registers it, its
    // type not set.
    std::shared_ptr<QVAuthentication> pushAuthentication() {
        // The more tab is selected first so the push happens where the app makes it. The screen
        // comes from the storyboard loader, so it is the registered scene, with its type left at
        // 0.
        tabs->setSelectedIndex(QVMainController::kMoreTab);
        auto screen = std::dynamic_pointer_cast<QVAuthentication>(
            QVStoryboardLoader::loadViewController(QVStoryboardLoader::authentication));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        appNav->pushViewController(screen, true);
        settle();
        return screen;
    }

    // Presented by a product that needs an authenticated investor.
    std::shared_ptr<QVAuthentication> presentAuthentication() {
        // The presentation answers the presented stack, and the authentication screen is its root,
        // hence front().
        auto flow = std::dynamic_pointer_cast<ui::NavigationController>(QVPresentations::presentAuthentication(*tabs));
        settle();
        EXPECT_TRUE(flow);
        if (!flow) return nullptr;
        auto screen = std::dynamic_pointer_cast<QVAuthentication>(flow->viewControllers().front());
        EXPECT_TRUE(screen);
        return screen;
    }

    static void type(ui::TextField& field, const std::string& text) {
        // clearText may report failure on a field that is already empty, so an empty field also
        // passes. In gtest an ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(ui::InputDriver::clearText(field) || field.text().empty());
        if (!text.empty()) {
            ASSERT_TRUE(ui::InputDriver::typeText(field, text)) << ui::InputDriver::lastFailure();
        }
    }

    // Types both fields and taps the button; answers the page it opened.
    static std::shared_ptr<QVWebViewController> submit(QVAuthentication& screen, const std::string& name,
                                                       const std::string& card) {
        type(*screen.realName(), name);
        type(*screen.cardNumber(), card);
        // An EXPECT rather than an ASSERT, so a disabled button is still tapped and the null
        // result shows that no page opened.
        EXPECT_TRUE(screen.authentication()->isEnabled());
        ui::InputDriver::tap(*screen.authentication());
        settle();
        auto nav = screen.navigationController();
        // A rejected card leaves the form on top, so the cast fails and the caller gets nullptr.
        return nav ? std::dynamic_pointer_cast<QVWebViewController>(nav->topViewController()) : nullptr;
    }

    // The page passes its pre-check and finishes loading, then reports.
    void finishAndReport(QVWebViewController& web, const std::string& query) {
        EXPECT_TRUE(preCheck->complete(ui::HttpsPreCheck::Outcome::responded));
        settle();
        EXPECT_TRUE(ui::WebDriver::finishLoad(*web.webview()));
        EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web.webview(), "p2p://result?" + query));
        settle();
    }

    // Built per fixture instance, so each test starts with an empty requested() list.
    std::shared_ptr<ui::FakeHttpsPreCheck> preCheck = std::make_shared<ui::FakeHttpsPreCheck>();
    std::shared_ptr<QVNavigationController> appNav;
    std::shared_ptr<QVMainController> tabs;
};

// The button is enabled only while both fields hold text, and each clear button shows only while
// its own field is non-empty.
TEST_F(AuthenticationScreenTest, TheButtonNeedsBothFieldsAndTheClearButtonsEmptyThem) {
    auto screen = pushAuthentication();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem().title(), base::localized("str_title_authentication"));
    EXPECT_EQ(screen->authentication()->currentTitle(), base::localized("str_authentication"));
    EXPECT_FALSE(screen->authentication()->isEnabled());
    EXPECT_TRUE(screen->clearName()->isHidden());
    EXPECT_TRUE(screen->clearNumber()->isHidden());

    type(*screen->realName(), kName);
    EXPECT_FALSE(screen->clearName()->isHidden());
    EXPECT_FALSE(screen->authentication()->isEnabled()) << "only one field";
    type(*screen->cardNumber(), kCard);
    EXPECT_FALSE(screen->clearNumber()->isHidden());
    EXPECT_TRUE(screen->authentication()->isEnabled());

    ASSERT_TRUE(ui::InputDriver::tap(*screen->clearName()));
    EXPECT_EQ(screen->realName()->text(), "");
    EXPECT_TRUE(screen->clearName()->isHidden());
    EXPECT_FALSE(screen->authentication()->isEnabled());

    type(*screen->realName(), kName);
    EXPECT_TRUE(screen->authentication()->isEnabled());
    ASSERT_TRUE(ui::InputDriver::tap(*screen->clearNumber()));
    EXPECT_EQ(screen->cardNumber()->text(), "");
    EXPECT_TRUE(screen->clearNumber()->isHidden());
    EXPECT_FALSE(screen->authentication()->isEnabled());

    // Deleting the last character hides the clear button as well.
    type(*screen->cardNumber(), "1");
    // Clearing a one-character field stands in for deleting its last character. It must report
    // success here because the field is not empty.
    ASSERT_TRUE(ui::InputDriver::clearText(*screen->cardNumber()));
    EXPECT_TRUE(screen->clearNumber()->isHidden());
    EXPECT_FALSE(screen->authentication()->isEnabled());
}

TEST_F(AuthenticationScreenTest, OnlyAWellFormedCardNumberOpensThePage) {
    logInWithAccount();
    auto screen = pushAuthentication();
    ASSERT_TRUE(screen);
    // A card is accepted with 15 digits, 18 digits, or 17 digits followed by X or x. It is
    // rejected with 16, 17 or 19 digits, another letter, or an inner space.
    const std::pair<const char*, bool> cases[] = {
        {"110101199003071", true},     // 15 digits
        {"110101199003071234", true},  // 18 digits
        {"11010119900307123X", true},  // 17 digits and X
        {"11010119900307123x", true},  // ... or x
        {"1101011990030712", false},   // 16 digits
        {"11010119900307123", false},  // 17 digits
        {"11010119900307123Y", false}, // another letter
        {"1101011990030712345", false},
        {"11010119900307 123", false},
    };
    // Each accepted card pops back to the form so the next submit starts from it. A rejected card
    // must leave the form on top and show the card-error toast.
    for (const auto& [card, accepted] : cases) {
        SCOPED_TRACE(card);
        auto web = submit(*screen, kName, card);
        if (accepted) {
            ASSERT_TRUE(web);
            EXPECT_EQ(web->title(), base::localized("str_title_authentication"));
            appNav->popToViewController(screen, false);
            settle();
        } else {
            EXPECT_FALSE(web);
            EXPECT_EQ(toastText(), base::localized("hint_input_identity_card_error"));
            EXPECT_EQ(appNav->topViewController(), screen);
        }
        advance(2);
    }
}

TEST_F(AuthenticationScreenTest, TheNameReachesThePageAddressEncodedOnce) {
    logInWithAccount();
    auto screen = pushAuthentication();
    ASSERT_TRUE(screen);
    const std::pair<const char*, const char*> cases[] = {
        {"张三", "%E5%BC%A0%E4%B8%89"},
        {"A&B", "A%26B"},
        {"李 四=5%", "%E6%9D%8E%20%E5%9B%9B%3D5%25"},
    };
    // The name is expected to be percent-encoded exactly once. For example, "A&B" gives "A%26B",
    // and in the third case the space, '=' and '%' become %20, %3D and %25; a second encoding
    // would turn %25 into %2525. The lowercase x of the card passes through unchanged.
    for (const auto& [name, encoded] : cases) {
        SCOPED_TRACE(name);
        auto web = submit(*screen, name, "11010119900307123x");
        ASSERT_TRUE(web);
        const std::string expected = QVUrlManager::getBaseUrl() + "start-userRegister?sessionId=demo-session-0001" +
                                     "&realName=" + encoded + "&idNo=11010119900307123x";
        EXPECT_EQ(web->url(), expected);
        ASSERT_FALSE(preCheck->requested().empty());
        // The address the pre-check was last asked for must equal the page's url, so the encoded
        // form is what actually gets loaded.
        EXPECT_EQ(preCheck->requested().back(), expected) << "what the page is asked for";
        appNav->popToViewController(screen, false);
        settle();
    }
}

// No login here, so there is no session: submit returns null and no toast appears.
TEST_F(AuthenticationScreenTest, WithoutASessionNothingOpens) {
    auto screen = pushAuthentication();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(submit(*screen, kName, kCard));
    EXPECT_EQ(appNav->topViewController(), screen);
    EXPECT_EQ(screen->realName()->text(), kName) << "the form stays as it was";
    EXPECT_EQ(screen->cardNumber()->text(), kCard);
    EXPECT_EQ(toastText(), std::nullopt);
}

TEST_F(AuthenticationScreenTest, PushedTheScreenLeavesTheWayBackToThePage) {
    logInWithAccount();
    auto screen = pushAuthentication();
    ASSERT_TRUE(screen);
    // Pushed, the screen keeps type 0 and is not set as the page's delegate, so the page itself
    // handles its result.
    EXPECT_EQ(screen->type(), 0);
    auto web = submit(*screen, kName, kCard);
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->delegate()) << "not the page's delegate";

    // A failed page keeps the user there; a successful one returns to the tabs.
    finishAndReport(*web, "status=0&message=%E5%A4%B1%E8%B4%A5");
    EXPECT_EQ(appNav->topViewController(), web);
    EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web->webview(), std::string("p2p://result?") + kSuccess));
    settle();
    EXPECT_EQ(toastText(), "认证成功");
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs}));
}

TEST_F(AuthenticationScreenTest, PresentedItClosesTheWholeFlowOnItsBackItemOrAfterSuccess) {
    logInWithAccount();
    auto screen = presentAuthentication();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->type(), QVAuthentication::kPresented);
    // Presented, the left bar item dismisses the whole presented stack rather than popping one
    // screen.
    auto back = screen->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::ControllerDriver::tapBarButtonItem(*back));
    settle();
    EXPECT_FALSE(appNav->presentedViewController());

    screen = presentAuthentication();
    ASSERT_TRUE(screen);
    auto web = submit(*screen, kName, kCard);
    ASSERT_TRUE(web);
    // Presented, the screen is the page's delegate; through that link a success dismisses the
    // presented flow, while a failure leaves it open.
    EXPECT_EQ(web->delegate(), screen);
    finishAndReport(*web, "status=0&message=%E5%A4%B1%E8%B4%A5");
    EXPECT_TRUE(appNav->presentedViewController()) << "only a success closes the flow";
    EXPECT_FALSE(ui::WebDriver::runScriptNavigation(*web->webview(), std::string("p2p://result?") + kSuccess));
    settle();
    EXPECT_EQ(toastText(), "认证成功");
    EXPECT_FALSE(appNav->presentedViewController());
    EXPECT_EQ(appNav->viewControllers(), (Stack{tabs})) << "back where the product was";
}

} // namespace
