/*
 * Tests how the share manager routes reply URLs from the WeChat, QQ and Weibo libraries, which
 * toast each reply code raises, how a Weibo authorisation is kept, and what registration sets up.
 * ShareRepliesTest marks all three apps installed and registers the libraries in SetUp, so its
 * tests start with registered clients. deliver hides any current toast first, so toast() then
 * reads only what the delivered URL raised. The routing test resets the clients and registers
 * again for each case, because the handled URLs build up across deliveries. The registration test
 * uses the plain ShareTest fixture, so it chooses which apps count as installed before it
 * registers.
 */
#include "ShareTest.h"

#include "shell/share/QVQQApiResponse.h"
#include "shell/share/QVWBApiResponse.h"

#include "platform/ui/Toast.h"
#include "platform/ui/ViewInspector.h"

#include <optional>
#include <string>

namespace {

class ShareRepliesTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        // install runs before registration because registration reads these settings; the
        // registration test shows that Weibo gets its key only when marked installed.
        install(true, true, true);
        manager()->qv_registerThirdShareSDK();
    }
    // Hands the URL to the share manager as the app does, by its source.
    bool deliver(const std::string& url, const std::string& source) {
        // Hiding first means a reply that raises no toast leaves toast() empty instead of still
        // showing the previous case's toast; the rows expecting none rely on this.
        ui::Toast::hideCurrent();
        return manager()->qv_application(ui::Application::shared(), url, source);
    }
    // Empty when no toast is on screen.
    static std::optional<std::string> toast() { return ui::ViewInspector::currentToast(); }
};

TEST_F(ShareRepliesTest, ReturningUrlsGoToTheLibraryOfTheirHostOrSourceApplication) {
    sdk::WeChatResponse wechat;
    sdk::QQResponse qq;
    // The QQ reply carries result "0"; the WeChat and Weibo replies keep their default fields.
    qq.result = "0";
    sdk::WeiboResponse weibo;
    const std::string wechatUrl = sdk::WeChatClient::replyUrl(wechat);
    const std::string qqUrl = sdk::QQClient::replyUrl(qq);
    const std::string weiboUrl = sdk::WeiboClient::replyUrl(weibo);
    // The WeChat reply uses the registered WeChat app id as its scheme, followed by
    // platformId=wechat; rfind at position 0 works as a starts-with check.
    EXPECT_EQ(wechatUrl.rfind("wx0de0000000000001://platformId=wechat?", 0), 0u) << wechatUrl;

    struct Case {
        std::string url;
        std::optional<std::string> source; // none: routed by the host
        bool handled;
        int wechat, qq, weibo; // URLs each library took
    };
    // The host-routed rows show that only real reply URLs are taken: a pay URL under the same
    // WeChat scheme, another scheme and a non-URL are all refused. The rows with a source show
    // that the source chooses the library, so an unrelated source or the wrong app gets nothing
    // recorded by any library.
    const Case cases[] = {
        {wechatUrl, std::nullopt, true, 1, 0, 0},
        {qqUrl, std::nullopt, true, 0, 1, 0},
        {weiboUrl, std::nullopt, true, 0, 0, 1},
        {"wx0de0000000000001://pay?ret=0", std::nullopt, false, 0, 0, 0},
        {"lending://response_from_web", std::nullopt, false, 0, 0, 0},
        {"not a url", std::nullopt, false, 0, 0, 0},
        {wechatUrl, "com.tencent.xin", true, 1, 0, 0},
        {qqUrl, "com.tencent.mqq", true, 0, 1, 0},
        {weiboUrl, "com.sina.weibo", true, 0, 0, 1},
        {weiboUrl, "com.apple.mobilesafari", false, 0, 0, 0},
        {wechatUrl, "com.sina.weibo", false, 0, 0, 0}, // the source decides; Weibo refuses another app's reply
    };
    for (const Case& c : cases) {
        // Resetting makes each case count the handled URLs from zero, and the manager then
        // registers again against the fresh clients.
        sdk::WeChatClient::resetForTesting();
        sdk::QQClient::resetForTesting();
        sdk::WeiboClient::resetForTesting();
        manager()->qv_registerThirdShareSDK();
        auto& app = ui::Application::shared();
        // Without a source, the two-argument call lets the manager route by the URL itself; with
        // one, the source decides.
        const bool handled = c.source ? manager()->qv_application(app, c.url, *c.source)
                                      : manager()->qv_application(app, c.url);
        // A label for failure messages, for example "not a url from (host)".
        const std::string name = c.url + " from " + c.source.value_or("(host)");
        EXPECT_EQ(handled, c.handled) << name;
        EXPECT_EQ(sdk::WeChatClient::handledUrls().size(), std::size_t(c.wechat)) << name;
        EXPECT_EQ(sdk::QQClient::handledUrls().size(), std::size_t(c.qq)) << name;
        EXPECT_EQ(sdk::WeiboClient::handledUrls().size(), std::size_t(c.weibo)) << name;
    }
}

TEST_F(ShareRepliesTest, EachReplyCodeShowsItsToast) {
    // none marks a reply that must raise no toast.
    const std::optional<std::string> none;
    const std::string success = "分享成功";
    const std::string cancelled = "取消分享";

    struct WeChatCase {
        sdk::WeChatResponse::Kind kind;
        int code;
        std::optional<std::string> toast;
    };
    // For sendMessage replies, code 0 shows success, -1 shows the failure text (here equal to
    // errStr), -2 shows cancelled and -3 shows nothing. A reply of another kind shows nothing even
    // with code 0.
    const WeChatCase wechat[] = {
        {sdk::WeChatResponse::Kind::sendMessage, 0, success},
        {sdk::WeChatResponse::Kind::sendMessage, -1, "发送失败"},
        {sdk::WeChatResponse::Kind::sendMessage, -2, cancelled},
        {sdk::WeChatResponse::Kind::sendMessage, -3, none},
        {sdk::WeChatResponse::Kind::other, 0, none},
    };
    for (const auto& c : wechat) {
        sdk::WeChatResponse reply;
        reply.kind = c.kind;
        reply.errCode = c.code;
        reply.errStr = "发送失败";
        // Every WeChat reply from its own app counts as handled, whatever its code.
        EXPECT_TRUE(deliver(sdk::WeChatClient::replyUrl(reply), "com.tencent.xin"));
        EXPECT_EQ(toast(), c.toast) << "WeChat " << c.code;
    }

    struct QQCase {
        int type;
        std::string result;
        std::optional<std::string> toast;
    };
    // For type 2 replies, result "0" shows success, "-1" shows the failure text (equal to
    // errorDescription here), "-4" shows cancelled and "-2" shows nothing. A type 1 reply shows
    // nothing.
    const QQCase qq[] = {
        {2, "0", success}, {2, "-1", "网络错误"}, {2, "-4", cancelled}, {2, "-2", none}, {1, "0", none},
    };
    for (const auto& c : qq) {
        sdk::QQResponse reply;
        reply.type = c.type;
        reply.result = c.result;
        reply.errorDescription = "网络错误";
        // Whether QQ and Weibo replies count as handled is not checked here, only their toasts.
        deliver(sdk::QQClient::replyUrl(reply), "com.tencent.mqq");
        EXPECT_EQ(toast(), c.toast) << "QQ type " << c.type << " result " << c.result;
    }

    struct WeiboCase {
        sdk::WeiboResponse::Kind kind;
        int status;
        std::optional<std::string> toast;
    };
    // Weibo shows success only for a sendMessage with status 0; an authorisation that succeeds
    // shows nothing. Status -1 shows cancelled for both kinds, while -2 and the other kind show
    // nothing.
    const WeiboCase weibo[] = {
        {sdk::WeiboResponse::Kind::sendMessage, 0, success},
        {sdk::WeiboResponse::Kind::authorize, 0, none},
        {sdk::WeiboResponse::Kind::sendMessage, -1, cancelled},
        {sdk::WeiboResponse::Kind::authorize, -1, cancelled},
        {sdk::WeiboResponse::Kind::sendMessage, -2, none},
        {sdk::WeiboResponse::Kind::other, 0, none},
    };
    for (const auto& c : weibo) {
        sdk::WeiboResponse reply;
        reply.kind = c.kind;
        reply.statusCode = c.status;
        deliver(sdk::WeiboClient::replyUrl(reply), "com.sina.weibo");
        EXPECT_EQ(toast(), c.toast) << "Weibo " << c.status;
    }
    // The codes that raise no toast are still written to the system log, which ShareTest's sink
    // collects into log.
    const std::vector<std::string> expectedLogs = {"WeChat share response: -3", "QQ share response: -2",
                                                   "Weibo response: -2"};
    for (const auto& line : expectedLogs) EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

// The first reply authorises with the default status. The second fails with status -1 and carries
// a new token, which must not replace the stored one.
TEST_F(ShareRepliesTest, AnAuthorisationKeepsItsTokenInMemoryAndAFailedOneChangesNothing) {
    sdk::WeiboResponse reply;
    reply.kind = sdk::WeiboResponse::Kind::authorize;
    reply.accessToken = "tok-1";
    reply.userID = "u-9";
    deliver(sdk::WeiboClient::replyUrl(reply), "com.sina.weibo");
    reply.statusCode = -1;
    reply.accessToken = "tok-2";
    deliver(sdk::WeiboClient::replyUrl(reply), "com.sina.weibo");
    // wbApiResponse must be non-null here, because the test dereferences it.
    const auto& handler = *manager()->wbApiResponse();
    EXPECT_EQ(handler.sinaAccessToken(), "tok-1");
    EXPECT_EQ(handler.sinaUserId(), "u-9");
    // No log line may contain the "tok-" prefix of either token.
    for (const auto& line : log) EXPECT_EQ(line.find("tok-"), std::string::npos) << "never logged: " << line;
}

// This test uses the plain ShareTest fixture, so it decides installation itself. The WeChat and QQ
// apps are marked absent, yet both libraries still get their ids.
TEST_F(ShareTest, RegistrationGivesEachLibraryItsIdAndWeiboOnlyWhenInstalled) {
    for (bool weiboInstalled : {false, true}) {
        sdk::WeiboClient::resetForTesting();
        // Both resets are repeated on each pass so the second pass sees neither the Weibo key nor
        // the manager of the first.
        QVShareManager::resetForTesting();
        install(false, false, weiboInstalled);
        manager()->qv_registerThirdShareSDK();
        EXPECT_EQ(sdk::WeChatClient::registeredAppId(), "wx0de0000000000001");
        EXPECT_EQ(sdk::QQClient::registeredAppId(), "1100000000");
        const auto& oauth = manager()->qqApiResponse()->tencentOAuth();
        ASSERT_TRUE(oauth);
        // The QQ response handler is set as the OAuth object's session delegate.
        EXPECT_EQ(oauth->sessionDelegate(), manager()->qqApiResponse());
        if (weiboInstalled) {
            EXPECT_EQ(sdk::WeiboClient::registeredAppKey(), "2000000000");
        } else {
            // When Weibo is not installed, no key is registered at all.
            EXPECT_EQ(sdk::WeiboClient::registeredAppKey(), std::nullopt);
        }
#ifdef NDEBUG
        EXPECT_FALSE(sdk::WeiboClient::debugMode()) << "no debug mode in a release build";
#else
        EXPECT_EQ(sdk::WeiboClient::debugMode(), weiboInstalled);
#endif
    }
}

} // namespace
