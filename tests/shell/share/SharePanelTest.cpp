/*
 * Checks the share panel on a 375 by 667 screen. It covers which entries it offers for the
 * installed apps, where it lays them out, how it closes, and what each entry hands to the browser
 * or to the share SDKs. The tests open a panel through the fixture, find entries by scanning the
 * panel's content view and tap them with the input driver. They then advance the clock past the
 * slide animation and read the recorded URL opener, SDK client requests and log lines. The
 * thumbnail rules are tested through real downloads from the simulator and directly through
 * QVShareThumbnail::shrink.
 */
#include "ShareTest.h"

#include "shell/share/QVShareButtton.h"
#include "shell/share/QVShareThumbnail.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/UrlOpener.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// Entries are read back in subview order, which is the order the tests compare titles and frames
// in; other subviews such as the cancel button are skipped.
std::vector<std::shared_ptr<QVShareButtton>> entries(const QVShareView& panel) {
    std::vector<std::shared_ptr<QVShareButtton>> found;
    for (const auto& child : panel.contentView()->subviews())
        if (auto entry = std::dynamic_pointer_cast<QVShareButtton>(child)) found.push_back(entry);
    return found;
}

// Looks an entry up by its share type and returns null when the panel did not offer that type.
std::shared_ptr<QVShareButtton> entry(const QVShareView& panel, std::int32_t type) {
    for (const auto& e : entries(panel))
        if (e->shareModel().shareType == type) return e;
    return nullptr;
}

// A closed panel has been taken out of its superview, so being attached is what counts as open.
bool isOpen(const QVShareView& panel) { return panel.superview() != nullptr; }

TEST_F(ShareTest, ThePanelOffersTheInstalledAppsAndAlwaysTheBrowser) {
    struct Case {
        bool wechat, qq, weibo;
        std::vector<std::string> titles;
        double height;
    };
    // The browser entry is always last and always present. One row of up to three entries gives a
    // 154-high panel, and a second row adds 100 to reach 254.
    const Case cases[] = {
        {false, false, false, {"在浏览器中打开"}, 154},
        {true, true, true, {"微信朋友圈", "微信好友", "QQ空间", "QQ好友", "新浪微博", "在浏览器中打开"}, 254},
        {false, true, false, {"QQ空间", "QQ好友", "在浏览器中打开"}, 154},
        {true, false, true, {"微信朋友圈", "微信好友", "新浪微博", "在浏览器中打开"}, 254},
    };
    for (const Case& c : cases) {
        install(c.wechat, c.qq, c.weibo);
        auto panel = openPanel();
        ASSERT_TRUE(panel);
        std::vector<std::string> titles;
        for (const auto& e : entries(*panel)) titles.push_back(e->lbTitle()->text());
        EXPECT_EQ(titles, c.titles);
        // The white content view sits against the bottom of the 667-high screen, so its top is 667
        // minus its height.
        EXPECT_EQ(panel->contentView()->frame(), (ui::Rect{0, 667 - c.height, 375, c.height}));
        EXPECT_EQ(panel->backgroundColor(), ui::Color::white(0, 0.4));
        panel->removeFromSuperview();
        // The panel is removed by hand, and the animation time passes before the next case opens
        // another.
        advance(QVShareView::animationDuration);
    }
}

TEST_F(ShareTest, EntriesFillRowsOfThreeWithTheIconAboveTheTitle) {
    install(true, true, true);
    auto panel = openPanel();
    const auto all = entries(*panel);
    ASSERT_EQ(all.size(), 6u);
    const char* icons[] = {"shareWechatCircleIcon", "shareWechatIcon", "shareQQZoneIcon",
                           "shareQQIcon",           "shareSinaIcon",   "shareWebIcon"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Entries are 125 by 100 and fill three per row: index 4 sits at column 1, row 1, which is
        // x 125, y 100.
        EXPECT_EQ(all[i]->frame(), (ui::Rect{125.0 * static_cast<double>(i % 3), 100.0 * static_cast<double>(i / 3), 125, 100}));
        all[i]->layoutIfNeeded();
        // The 54-wide icon is centred in the 125-wide entry, since (125 - 54) / 2 = 35.5.
        EXPECT_EQ(all[i]->imageView()->frame(), (ui::Rect{35.5, 16, 54, 54}));
        EXPECT_EQ(all[i]->lbTitle()->frame(), (ui::Rect{0, 86, 125, 14}));
        ASSERT_TRUE(all[i]->imageView()->image()) << icons[i];
        EXPECT_EQ(all[i]->imageView()->image()->name(), icons[i]);
    }
    const auto& children = panel->contentView()->subviews();
    auto cancel = std::find_if(children.begin(), children.end(),
                               [](const auto& v) { return std::dynamic_pointer_cast<ui::Button>(v) != nullptr; });
    ASSERT_NE(cancel, children.end());
    // The cancel button follows the two 100-high rows after an 11-point gap and ends at the
    // panel's 254 height.
    EXPECT_EQ((*cancel)->frame(), (ui::Rect{0, 211, 375, 43}));
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(*cancel)->currentTitle(), "取消");
}

TEST_F(ShareTest, ATouchAnywhereOrGoingToTheBackgroundClosesThePanel) {
    enum class Way { dimmedArea, whitePanel, cancelButton, background };
    for (Way way : {Way::dimmedArea, Way::whitePanel, Way::cancelButton, Way::background}) {
        log.clear();
        // The weak pointer outlives the block, so after the block it shows whether the panel was
        // freed once closed.
        std::weak_ptr<QVShareView> weak;
        {
            auto panel = openPanel();
            weak = panel;
            switch (way) {
            case Way::dimmedArea: ui::InputDriver::tapScreen({100, 100}); break;
            // With the one-row panel starting at 667 - 154 = 513, y 618 hits the white area
            // between the entry row and the cancel button.
            case Way::whitePanel: ui::InputDriver::tapScreen({200, 667 - 154 + 105}); break;
            // Twenty points above the bottom edge falls inside the cancel button, which spans the
            // last 43 points.
            case Way::cancelButton: ui::InputDriver::tapScreen({200, 667 - 20}); break;
            case Way::background:
                ui::Application::shared().moveToBackground();
                ui::Application::shared().returnToForeground();
                break;
            }
            // Every way of closing first runs the slide animation, so the panel stays attached
            // until that time has passed.
            EXPECT_TRUE(isOpen(*panel)) << "it slides away first";
            advance(QVShareView::animationDuration);
            EXPECT_FALSE(isOpen(*panel)) << static_cast<int>(way);
        }
        // Once the last shared pointer goes out of scope the panel is freed, and its dealloc line
        // is the last thing logged.
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(log.back(), "-[QVShareView dealloc]");
    }
}

TEST_F(ShareTest, TheBrowserEntryClosesThePanelAndOpensThePage) {
    auto panel = openPanel();
    // Tapping the browser entry closes the panel and hands the share link to the app's URL opener.
    ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, QVShareModel::browser)));
    advance(QVShareView::animationDuration);
    EXPECT_FALSE(isOpen(*panel));
    auto opener = std::dynamic_pointer_cast<ui::RecordingUrlOpener>(ui::Application::shared().urlOpener());
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://www.example/loan/12"});
}

// The link is the server's: the browser entry opens web pages only.
TEST_F(ShareTest, TheBrowserEntryRefusesALinkThatIsNoWebPage) {
    auto opener = std::dynamic_pointer_cast<ui::RecordingUrlOpener>(ui::Application::shared().urlOpener());
    ASSERT_TRUE(opener);
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "p2p://success", "https://"}) {
        SCOPED_TRACE(link);
        manager()->qv_setShareUrl(link, "稳盈宝12号", "年化8%，30天", "https://img.example/p.png", "12", 1);
        // qv_setShareUrl opens the panel itself, so the test takes it as the window's newest
        // subview.
        auto panel = std::dynamic_pointer_cast<QVShareView>(window->subviews().back());
        advance(QVShareView::animationDuration);
        ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, QVShareModel::browser)));
        advance(QVShareView::animationDuration);
        EXPECT_FALSE(isOpen(*panel));
        EXPECT_EQ(log.back(), "Share link refused: not a web address");
    }
    // None of the four links reached the URL opener; each was only logged as refused.
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(ShareTest, ThePanelLogsItsValuesAndKeepsTheThumbnailAddressAsGiven) {
    auto panel = openPanel("https://img.example/https/p.png");
    EXPECT_EQ(panel->iconUrl(), "https://img.example/https/p.png");
    // The panel logs its five values as its last five lines, and the thumbnail address is kept as
    // given.
    const std::vector<std::string> lines(log.end() - 5, log.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"title==稳盈宝12号", "content==年化8%，30天", "shareId==12",
                                               "iconUrl==https://img.example/https/p.png",
                                               "shareUrl==https://www.example/loan/12"}));
}

TEST_F(ShareTest, QQEntriesSendTheNewsToAChatOrToQZone) {
    install(false, true, false);
    manager()->qv_registerThirdShareSDK();
    // Both QQ types go out through the same client and differ only in the destination they name.
    for (std::int32_t type : {QVShareModel::qqFriend, QVShareModel::qqZone}) {
        auto panel = openPanel();
        ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, type)));
        advance(QVShareView::animationDuration);
        EXPECT_FALSE(isOpen(*panel));
    }
    const auto& sent = sdk::QQClient::sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].destination, sdk::QQDestination::chat);
    EXPECT_EQ(sent[1].destination, sdk::QQDestination::qzone);
    const auto& news = sent[0].request.message;
    EXPECT_EQ(news.url, "https://www.example/loan/12");
    EXPECT_EQ(news.title, "稳盈宝12号");
    EXPECT_EQ(news.description, "年化8%，30天");
    EXPECT_EQ(news.previewImageURL, "https://img.example/p.png");
    EXPECT_EQ(news.targetContentType, 3);
}

TEST_F(ShareTest, WeChatEntriesSendThePageWithItsPictureWhenItHasArrived) {
    install(true, false, false);
    manager()->qv_registerThirdShareSDK();
    // A 256 by 256 picture from the simulator, which the tests treat as 64 KB: one byte for each
    // pixel.
    const std::string url = picture("thumb/big.png", 256); // 64 KB
    for (std::int32_t type : {QVShareModel::wechatCircle, QVShareModel::wechatFriend}) {
        auto panel = openPanel(url);
        ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, type)));
    }
    // Sending waits for the picture download, so the test runs the loop until both requests have
    // gone out.
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return sdk::WeChatClient::sentRequests().size() == 2; }));
    const auto& sent = sdk::WeChatClient::sentRequests();
    EXPECT_EQ(sent[0].scene, 1) << "moments";
    EXPECT_EQ(sent[1].scene, 0) << "a chat";
    const auto& message = sent[0].message;
    EXPECT_FALSE(sent[0].bText);
    EXPECT_EQ(message.title, "稳盈宝12号");
    EXPECT_EQ(message.description, "年化8%，30天");
    EXPECT_EQ(message.mediaTagName, "WECHAT_SHARE");
    EXPECT_EQ(message.mediaObject.webpageUrl, "https://www.example/loan/12");
    const double side = 256 * 32 / 74.0; // 64 KB scaled by 32 / (64 + 10)
    EXPECT_EQ(message.thumbData.size(), static_cast<std::size_t>(side * side));
}

TEST_F(ShareTest, APictureThatCannotBeHadGivesThePlaceholder) {
    install(true, false, false);
    manager()->qv_registerThirdShareSDK();
    // The placeholder is 120 by 120, which counts as 14,400 bytes; that is under 32 KB, so it is
    // sent unscaled.
    const std::size_t placeholder = 120 * 120; // "share_placeholder", under 32 KB: sent as it is
    // A 10 by 10 picture followed by 3 MB of padding, a response too big to be used as a
    // thumbnail.
    sim->setRawReply("thumb/huge.png", {200, "image/png", pngHeader(10, 10) + std::string(3 * 1024 * 1024, 'x'), {}});
    sim->setRawReply("thumb/slow.png", {200, "image/png", pngHeader(10, 10), {}});
    // The slow picture is held back for 60 seconds, well past how long sharing waits for it.
    sim->setFault("thumb/slow.png", sim::Fault::delayed(60s));
    const std::vector<std::string> urls = {sim.baseUrl() + "thumb/missing.png", "not an address", "",
                                           sim.baseUrl() + "thumb/huge.png", sim.baseUrl() + "thumb/slow.png"};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        auto panel = openPanel(urls[i]);
        ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, QVShareModel::wechatFriend)));
        // Only the last, delayed address tests the time limit: sharing waits 10 seconds, so
        // nothing is sent at 9.9 and the placeholder goes at 10.
        if (i + 1 == urls.size()) {
            base::RunLoop::main().runUntil([&] { return sim->requestCount("thumb/slow.png") == 1; });
            advance(9.9);
            EXPECT_EQ(sdk::WeChatClient::sentRequests().size(), i) << "still waiting for the picture";
            advance(0.1);
        }
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return sdk::WeChatClient::sentRequests().size() == i + 1; }))
            << urls[i];
        // A missing file, an invalid address, an empty string, an oversized body and a timeout
        // each give the placeholder's size.
        EXPECT_EQ(sdk::WeChatClient::sentRequests().back().message.thumbData.size(), placeholder) << urls[i];
    }
    sim->clearFaults();
}

TEST_F(ShareTest, PicturesOf32KilobytesOrMoreAreScaledDown) {
    struct Case {
        ui::Size size;
        double ratio;
    };
    // The expected factor is 32 / (kilobytes + 10) from 32 KB up, so 256 by 128 gives 32 / 42. At
    // 31.9 KB the picture is sent unscaled.
    const Case cases[] = {
        {{256, 256}, 32 / 74.0},   // 64 KB
        {{200, 163.3}, 1},         // 31.9 KB
        {{256, 128}, 32 / 42.0},   // 32 KB exactly
    };
    for (const Case& c : cases) {
        auto image = ui::Image::fromData({}, c.size);
        // Sizes are counted as one byte for each pixel: 256 by 256 is 65,536 bytes, or 64 KB.
        auto sent = QVShareThumbnail::shrink(image);
        ASSERT_TRUE(sent);
        EXPECT_NEAR(sent->size().width, c.size.width * c.ratio, 1e-9);
        EXPECT_NEAR(sent->size().height, c.size.height * c.ratio, 1e-9);
    }
}

TEST_F(ShareTest, WeiboSendsThePageWithTheTokenOfTheLastAuthorisation) {
    install(false, false, true);
    manager()->qv_registerThirdShareSDK();
    const std::string url = picture("thumb/small.png", 100);
    // Each share opens a new panel, taps the entry and waits for exactly one more request to the
    // client.
    auto share = [&] {
        auto panel = openPanel(url);
        ASSERT_TRUE(ui::InputDriver::tap(*entry(*panel, QVShareModel::sinaWeibo)));
        const auto before = sdk::WeiboClient::sentRequests().size();
        ASSERT_TRUE(base::RunLoop::main().runUntil(
            [&] { return sdk::WeiboClient::sentRequests().size() == before + 1; }));
    };
    share();
    const auto first = sdk::WeiboClient::sentRequests().back();
    // The first share happens before any authorisation has come back, so it carries no token but
    // still sends the authorisation request.
    EXPECT_EQ(first.accessToken, std::nullopt) << "no authorisation yet";
    EXPECT_EQ(first.authRequest.redirectURI, "https://localhost/weibo/callback");
    EXPECT_EQ(first.authRequest.scope, "all");
    EXPECT_EQ(first.message.text, "年化8%，30天");
    ASSERT_TRUE(first.message.mediaObject);
    EXPECT_EQ(first.message.mediaObject->objectID, "12");
    EXPECT_EQ(first.message.mediaObject->title, "稳盈宝12号");
    EXPECT_EQ(first.message.mediaObject->description, "年化8%，30天");
    EXPECT_EQ(first.message.mediaObject->webpageUrl, "https://www.example/loan/12");
    EXPECT_EQ(first.message.mediaObject->thumbnailData.size(), 100u * 100u);

    // An authorise response is built and turned into the client's reply URL, which the manager
    // then handles like any incoming app link.
    sdk::WeiboResponse authorised;
    authorised.kind = sdk::WeiboResponse::Kind::authorize;
    authorised.accessToken = "tok-1";
    authorised.userID = "u-9";
    // Handling that URL stores the token, so the next share sends it along.
    ASSERT_TRUE(manager()->qv_application(ui::Application::shared(), sdk::WeiboClient::replyUrl(authorised)));
    share();
    EXPECT_EQ(sdk::WeiboClient::sentRequests().back().accessToken, "tok-1");
}

} // namespace
