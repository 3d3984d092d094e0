#include "BrowserEngineFixture.h"
#include "DesktopOpenerSpy.h"

#include "app/desktop/LookCheck.h"
#include "app/desktop/PinnedSite.h"
#include "app/desktop/SessionProfile.h"
#include "app/desktop/UrlBrowser.h"
#include "app/desktop/WindowPicture.h"
#include "platform/base/AppFolders.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebView.h"
#include "tests/support/sim/SimHarness.h"
#include "tests/support/Scratch.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSslCertificate>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace desktop::testing {
namespace {

// The simulator's certificate, pinned for 127.0.0.1 on `port`.
PinnedSite simulatorSite(int port) {
    std::ifstream in(sim::SimHarness::certificatesFolder() / "server.pem");
    std::stringstream pem;
    pem << in.rdbuf();
    const QSslCertificate certificate(QByteArray::fromStdString(pem.str()), QSsl::Pem);
    const QByteArray der = certificate.toDer();
    return {"127.0.0.1", port, net::TrustPolicy::pinned({std::vector<std::uint8_t>(der.begin(), der.end())})};
}

TEST_F(BrowserEngineTest, HtmlTextLoadsWithNoBaseAndItsScriptsRunInOrder) {
    start();
    web->loadHtmlString("<html><body style='margin:0'><a id='outcome' href='p2p://result?status=1'>确认</a>"
                        "<p id='text' style='height:900px'>原文</p></body></html>");
    web->evaluateScript("document.getElementById('text').textContent += '一'"); // before the page is there
    ASSERT_TRUE(loaded());
    web->evaluateScript("document.getElementById('text').textContent += '二'"); // after
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文一二");
    EXPECT_EQ(pageValue(engine(), "location.href").toString().toStdString().rfind("data:", 0), 0u) << "no base";
    EXPECT_GT(web->contentHeight(), 900);
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"should about:blank", "start", "finish"}));

    // A click on the outcome link asks the web view, which refuses it: the
    // page stays and nothing more is reported.
    watcher->events.clear();
    ASSERT_TRUE(runQtUntil([&] { return engine().view()->isVisible(); }));
    ASSERT_TRUE(clickElement(engine(), "outcome"));
    ASSERT_TRUE(pumpUntil([&] { return !watcher->events.empty(); }));
    pumpUntil([] { return false; }, 500); // whatever the engine would still tell
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"should p2p://result?status=1 (link)"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request(), ui::UrlRequest{"about:blank"});
    EXPECT_EQ(pageValue(engine(), "document.getElementById('text').textContent").toString().toStdString(), "原文一二");
}

// A person's click on a link to another app's address, in the page or in
// a frame of it, reaches the desktop's opener only through the app's own
// opener and its check: a number to dial goes out, a file share, a shell,
// a mail, a chat app or a number that is no number never does.
TEST_F(BrowserEngineTest, LinksToOtherAppsLeaveOnlyThroughTheAppsOwnCheck) {
    DesktopOpenerSpy desktopOpener({"smb", "ssh", "mailto", "weixin", "tel"});
    UrlBrowser::install({}, [](const std::string&) { return true; }); // the desktop has a dialler
    start();
    const std::vector<std::pair<std::string, std::string>> links{
        {"smb", "smb://fileserver/share"}, {"ssh", "ssh://host.example"},       {"mailto", "mailto:a@example.com"},
        {"weixin", "weixin://dl/chat"},    {"text", "tel:400-820-6688"},          {"tel", "tel:4008206688"},
    };
    std::string page = "<html><body style='margin:0'>";
    for (const auto& [id, address] : links)
        page += "<a id='" + id + "' href='" + address + "' style='display:block;height:40px'>" + id + "</a>";
    page += "<iframe id='frame' style='border:0;width:300px;height:60px' srcdoc=\"<body style='margin:0'>"
            "<a href='smb://fileserver/frame' style='display:block;height:30px'>smb</a>"
            "<a href='tel:4008206699' style='display:block;height:30px'>tel</a></body>\"></iframe>"
            "</body></html>";
    web->loadHtmlString(page);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(runQtUntil([&] { return engine().view()->isVisible(); }));

    const auto asked = [&](const std::string& address) {
        const auto& events = watcher->events;
        return std::find(events.begin(), events.end(), "should " + address + " (link)") != events.end();
    };
    for (const auto& [id, address] : links) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(clickElement(engine(), id));
        ASSERT_TRUE(pumpUntil([&] { return asked(address); }));
    }
    pumpUntil([] { return false; }, 500); // whatever the engine would still do
    EXPECT_EQ(desktopOpener.opened(), std::vector<std::string>{"tel:4008206688"});

    // The frame's links, its upper half and its lower: the frame's number
    // goes out as the page's does, once the address before it has been
    // dealt with.
    for (const double y : {15.0, 45.0}) ASSERT_TRUE(clickElement(engine(), "frame", QPointF(150, y)));
    EXPECT_TRUE(pumpUntil([&] { return desktopOpener.opened().size() > 1; }));
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(desktopOpener.opened(), (std::vector<std::string>{"tel:4008206688", "tel:4008206699"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request(), ui::UrlRequest{"about:blank"});
    ui::Application::shared().setUrlOpener(nullptr);
}

// The app's own page, bundled in the resources: HTML in a file of another
// name, as the amount screens' explanations are.
std::filesystem::path bundledPage() { return base::Resources::path("web/pay_recharge.webarchive"); }

// A script given before a bundled page loads can still hook the page's load
// event, as the amount screens' scripts do; one given meanwhile runs once.
TEST_F(BrowserEngineTest, AScriptGivenBeforeABundledPageHooksItsLoadEvent) {
    start();
    web->evaluateScript("window.onload = function(){ document.body.style.backgroundColor = '#F8F8F8'; }");
    web->evaluateScript("document.querySelector('h3').textContent += '一'");
    web->loadFile(bundledPage());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.body.style.backgroundColor").toString().toStdString(),
              "rgb(248, 248, 248)");
    EXPECT_EQ(pageValue(engine(), "document.querySelector('h3').textContent").toString().toStdString(), "充值说明一");

    // The next page is not given them again.
    web->loadFile(bundledPage());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.body.style.backgroundColor").toString().toStdString(), "");
    EXPECT_EQ(pageValue(engine(), "document.querySelector('h3').textContent").toString().toStdString(), "充值说明");
}

// The bundled pages are HTML in files of another name: they show as pages,
// not as their source, and read no other local file.
TEST_F(BrowserEngineTest, ABundledPageShowsAsAPageAndReadsNoOtherLocalFile) {
    const auto secret = tests::scratchFolder() / "qv-browser-engine-secret.txt";
    std::ofstream(secret) << "secret";
    start();
    web->loadFile(bundledPage());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.contentType").toString().toStdString(), "text/html");
    EXPECT_EQ(pageValue(engine(), "document.querySelector('h3').textContent").toString().toStdString(), "充值说明");
    EXPECT_EQ(watcher->events.back(), "finish");
    const QString read = QString::fromStdString("(() => { try { const x = new XMLHttpRequest(); x.open('GET', 'file://" +
                                                secret.string() + "', false); x.send(); return x.responseText; } "
                                                "catch (e) { return 'refused'; } })()");
    EXPECT_EQ(pageValue(engine(), read).toString().toStdString(), "refused");
    std::filesystem::remove(secret);

    // HTML text given with a base finishes too (the engine ends it as a
    // load of the base).
    web->loadHtmlString("<p id='text'>页</p>", std::string("file:///tmp/"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(watcher->events.back(), "finish");
}

// A PDF document of `pages` pages of text, under a name that does not say so.
std::filesystem::path writePdf(int pages) {
    const auto file = tests::scratchFolder() / "qv-browser-engine-document.download";
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        for (int line = 0; line < 30; ++line)
            painter.drawText(QPointF(600, 800 + line * 400), QStringLiteral("Loan agreement, page %1, clause %2").arg(page).arg(line));
    }
    return file;
}

// A downloaded document is shown as its pages, one picture each, as wide as
// the view, and the page scrolls through them; the look check sees the
// document's ink, and says so when a picture of it has none.
TEST_F(BrowserEngineTest, APdfDocumentShowsItsPagesReadably) {
    const auto file = writePdf(2);
    start();
    web->loadFile(file);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(watcher->events.back(), "finish");
    const auto pages = pageValue(engine(), "Array.from(document.images).map(i => i.complete && i.naturalWidth > 0 "
                                           "&& Math.round(i.getBoundingClientRect().width))")
                           .toList();
    ASSERT_EQ(pages.size(), 2);
    for (const QVariant& page : pages) EXPECT_EQ(page.toInt(), 300) << "as wide as the view";
    EXPECT_GT(pageValue(engine(), "document.documentElement.scrollHeight").toInt(), 2 * 400);
    ASSERT_TRUE(runQtUntil([&] { return engine().view()->isVisible(); }));

    EXPECT_EQ(BrowserEngine::shownDocuments(), (std::vector<ui::Rect>{{20, 100, 300, 400}}));
    const QImage frame = WindowPicture::take(*desktop, 1.0);
    for (const auto& fault : LookCheck::faults(frame, 1.0)) ADD_FAILURE() << fault;
    QImage blank(frame.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    EXPECT_EQ(LookCheck::faults(blank, 1.0), std::vector<std::string>{"a document that paints nothing"});

    // A file that only starts as a PDF: the page says so.
    std::ofstream(file, std::ios::trunc) << "%PDF-1.4\nnot a document";
    web->loadFile(file);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pageValue(engine(), "document.body.innerText").toString().toStdString(),
              base::localized("str_document_unreadable"));
    std::filesystem::remove(file);

    // Other pages are no documents.
    web->loadHtmlString("<p>页</p>");
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(BrowserEngine::shownDocuments().empty());
}

TEST_F(BrowserEngineTest, TheWidgetLiesOverTheWebViewOnlyWhileItCanBeSeen) {
    start();
    web->loadHtmlString("<body style='margin:0;background:#3070d0'></body>");
    ASSERT_TRUE(loaded());
    QWebEngineView* view = engine().view();
    ASSERT_TRUE(runQtUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->geometry(), QRect(20, 100, 300, 400));

    // The kit's overlays over the page: the widget yields their places (a
    // point of each, in window points) and keeps the rest (the page's top
    // left corner) shown.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
        std::optional<QPoint> yielded;
    };
    std::shared_ptr<ui::ProgressHud> hud;
    auto alert = std::make_shared<ui::AlertView>(std::string("提示"), std::nullopt,
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, std::string("确定"));
    const QPoint middle(187, 333);
    const std::vector<Step> steps{
        {"hidden", [&] { web->setHidden(true); }, false, {}},
        {"shown again", [&] { web->setHidden(false); }, true, {}},
        {"its window's content hidden", [&] { window->setAlpha(0); }, false, {}},
        {"back", [&] { window->setAlpha(1); }, true, {}},
        {"moved off screen", [&] { web->setFrame({400, 100, 300, 400}); }, false, {}},
        {"moved back", [&] { web->setFrame({20, 100, 300, 400}); }, true, {}},
        {"under an alert", [&] { alert->show(); }, true, middle},
        {"the alert gone", [&] { alert->dismissWithClickedButtonIndex(0, false); }, true, {}},
        {"under a toast", [&] { ui::Toast::show("金额不能为0", 2.0); }, true, middle},
        {"the toast gone", [&] { ui::Toast::hideCurrent(); }, true, {}},
        {"under a HUD", [&] { hud = ui::ProgressHud::showHUDAddedTo(*window, false); }, true, middle},
        {"the HUD gone", [&] { hud->hide(false); }, true, {}},
        {"under the keyboard", [&] { ui::Keyboard::shared().show(); }, true, QPoint(100, 480)},
        {"the keyboard gone", [&] { ui::Keyboard::shared().hide(); }, true, {}},
    };
    const auto showsAt = [&](QPoint point) { return view->mask().isEmpty() || view->mask().contains(point - view->pos()); };
    const auto pageColour = [](QColor c) { return c.blue() > 150 && c.red() < 100; };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        desktop->update();
        EXPECT_TRUE(pumpUntil([&] { return view->isVisible() == step.visible; }));
        if (!step.visible) continue;
        ASSERT_TRUE(page_input::awaitInput(engine(), "")) << "the page shows again";
        EXPECT_TRUE(showsAt({25, 105}));
        const QImage frame = WindowPicture::take(*desktop, 1.0);
        EXPECT_TRUE(pageColour(frame.pixelColor(25, 105))) << "the rest of the page is shown";
        if (!step.yielded) {
            EXPECT_TRUE(view->mask().isEmpty());
            continue;
        }
        EXPECT_FALSE(showsAt(*step.yielded));
        EXPECT_FALSE(pageColour(frame.pixelColor(*step.yielded))) << "the kit's overlay is painted";
    }
}

// The window a person moved stays the same window, where he put it, when
// its first page comes: were it made again for the engine's widget, it
// would come back where it first opened. Only a platform whose widgets draw
// through OpenGL (an X display: QT_QPA_PLATFORM=xcb) makes it again; the
// offscreen one never does.
TEST_F(BrowserEngineTest, TheWindowStaysTheSameWindowWhenItsFirstPageComes) {
    start();
    const WId native = desktop->winId();
    web->loadHtmlString("<body style='margin:0;background:#3070d0'></body>");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(runQtUntil([&] { return engine().view()->isVisible(); }));
    EXPECT_EQ(desktop->winId(), native) << "the window was made again";
}

TEST_F(BrowserEngineTest, OnlyThePinnedCertificateOnThePinnedSiteIsTrusted) {
    sim::SimHarness pinned({.tls = true});
    sim::SimHarness elsewhere({.tls = true, .serverCertificate = "other"});
    sim::SimHarness otherPort({.tls = true});
    // The engine remembers a certificate it accepted for as long as its
    // profile lives; a fresh one remembers none that a test before took.
    SessionProfile::endSession();
    start(simulatorSite(pinned->port()));
    struct Case {
        const char* name;
        int port;
        std::string outcome;
    };
    const std::vector<Case> cases{
        {"another certificate for the same names", elsewhere->port(), "fail -1202"},
        {"the pinned certificate on another port", otherPort->port(), "fail -1202"},
        // Last: once accepted, the engine remembers the certificate for
        // the host, whatever the port.
        {"the pinned certificate on the site", pinned->port(), "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->events.clear();
        web->loadRequest({"https://127.0.0.1:" + std::to_string(c.port) + "/static/agreement/sytk.html"});
        ASSERT_TRUE(loaded());
        EXPECT_EQ(watcher->events.back(), c.outcome);
    }
}

} // namespace
} // namespace desktop::testing
