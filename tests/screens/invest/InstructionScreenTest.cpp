#include "screens/invest/QVInvestDetailController.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/invest/QVProjectDocument.h"
#include "screens/invest/QVProjectFileCell.h"
#include "screens/invest/QVProjectFileController.h"
#include "screens/invest/QVProjectInstructionController.h"

#include "core/models/user/QVUserModel.h"
#include "platform/base/AppFolders.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollDriver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebDriver.h"
#include "platform/ui/WebView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/views/QVLoadingView.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/invest/InvestScreenTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class InstructionScreenTest : public InvestScreenTest {
protected:
    void SetUp() override {
        InvestScreenTest::SetUp();
        std::error_code ec;
        fs::remove_all(base::AppFolders::caches(), ec);
        fs::create_directories(base::AppFolders::caches(), ec);
        // Instruction texts are asked with a session.
        login();
        // The home page's list has put loan 1000 in the cache.
        awaitHomeLists();
    }

    std::string docUrl(const std::string& path) const { return docs.baseUrl() + path; }
    void serveDocument(const std::string& path, std::string body, int status = 200) {
        docs->setRawReply(path, ::sim::PlatformSimulator::RawReply{status, "application/pdf", std::move(body), {}});
    }
    void serveInstruction(const std::string& text, const std::vector<std::pair<std::string, std::string>>& files) {
        Json list = Json::array();
        for (const auto& [name, path] : files) list.push_back({{"filename", name}, {"path", path}});
        sim->setReply("getProdectDescByLoanid", {{"statusCode", 0}, {"content", text}, {"loanProjectDocList", list}});
    }

    std::shared_ptr<QVProjectInstructionController> open(std::int64_t type) {
        auto screen = std::dynamic_pointer_cast<QVProjectInstructionController>(
            QVStoryboardLoader::loadViewController("invest", QVInvestDetailController::instructionScene));
        if (!screen) return nullptr;
        screen->setLoanId(1000);
        screen->setType(type);
        const std::size_t asked = sim->requests("getProdectDescByLoanid").size();
        rootNavigation()->pushViewController(screen, false);
        settle();
        awaitRequests("getProdectDescByLoanid", asked + 1);
        return screen;
    }
    // The progress ring over a screen's view while a download runs.
    static std::shared_ptr<QVLoadingView> ring(ui::View& view) {
        for (const auto& child : view.subviews())
            if (auto found = std::dynamic_pointer_cast<QVLoadingView>(child)) return found;
        return nullptr;
    }
    // Whether the view (a page, a list) lies under the navigation bar down
    // to the window's bottom edge, not beyond it: all of it can be seen.
    static bool keepsToTheScreen(const ui::View& view) {
        const ui::Rect place = ui::ShownViews::onScreen(view);
        return place.minY() == 64 && place.maxY() == ui::Screen::main().bounds().size.height;
    }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ::sim::SimHarness docs; // documents over plain HTTP
};

// Each instruction type shows its text without documents, the one document
// in place, or the list of two and more, each on the whole of the screen
// under the navigation bar.
TEST_F(InstructionScreenTest, TextOneDocumentOrTheListByType) {
    serveDocument("docs/one.pdf", "%PDF-one");
    for (std::int64_t type : {1, 2, 3}) {
        const char* titleKeys[] = {"", "str_risk_warning", "str_disclaimer", "str_trading_manual"};
        for (std::size_t count : {0u, 1u, 2u}) {
            SCOPED_TRACE(std::to_string(type) + " with " + std::to_string(count));
            std::vector<std::pair<std::string, std::string>> files;
            for (std::size_t i = 0; i < count; ++i)
                files.emplace_back("文件" + std::to_string(i) + ".pdf", docUrl("docs/one.pdf"));
            const std::string text = "<p>说明 " + std::to_string(type) + "</p>";
            serveInstruction(text, files);
            auto screen = open(type);
            ASSERT_TRUE(screen);
            auto& web = *screen->webView();
            auto& table = *screen->tableView();
            EXPECT_EQ(table.separatorStyle(), ui::TableView::SeparatorStyle::none);
            if (count == 0) {
                ASSERT_TRUE(await([&] { return !web.isHidden(); }));
                EXPECT_TRUE(keepsToTheScreen(web));
                EXPECT_EQ(web.htmlContent(), text);
                EXPECT_TRUE(table.isHidden());
                EXPECT_EQ(screen->navigationItem().title(), base::localized(titleKeys[type]));
            } else if (count == 1) {
                ASSERT_TRUE(await([&] { return web.request().has_value(); }));
                EXPECT_EQ(web.request()->url, "file://" + (base::AppFolders::caches() / "agreement.pdf").string());
                EXPECT_EQ(screen->navigationItem().title(), "文件0.pdf");
                EXPECT_TRUE(table.isHidden());
                EXPECT_EQ(read(base::AppFolders::caches() / "agreement.pdf"), "%PDF-one");
                // The end of the document scrolls clear of the bottom edge.
                EXPECT_TRUE(keepsToTheScreen(web));
                ASSERT_TRUE(ui::WebDriver::finishLoad(web, 500));
                EXPECT_EQ(web.scrollView()->contentSize().height, 560);
            } else {
                ASSERT_TRUE(await([&] { return !table.isHidden(); }));
                settle();
                EXPECT_TRUE(web.isHidden());
                EXPECT_TRUE(keepsToTheScreen(table));
                ASSERT_EQ(table.numberOfRows(0), 2u);
                auto first = std::dynamic_pointer_cast<QVProjectFileCell>(table.cellForRow({0, 0}));
                auto second = std::dynamic_pointer_cast<QVProjectFileCell>(table.cellForRow({0, 1}));
                ASSERT_TRUE(first && second);
                EXPECT_TRUE(first->topLine()->isHidden());
                EXPECT_FALSE(second->topLine()->isHidden());
                EXPECT_EQ(second->lbTitle()->text(), "文件1.pdf");
                // A row opens the file screen, which downloads its document.
                ASSERT_TRUE(ui::ScrollDriver::tapRow(table, {0, 1}));
                settle();
                auto file = std::dynamic_pointer_cast<QVProjectFileController>(rootNavigation()->topViewController());
                ASSERT_TRUE(file);
                EXPECT_EQ(file->navigationItem().title(), "文件1.pdf");
                ASSERT_TRUE(await([&] { return file->webView()->request().has_value(); }));
                EXPECT_FALSE(file->webView()->isHidden());
                EXPECT_TRUE(keepsToTheScreen(*file->webView()));
                rootNavigation()->popViewController(false);
            }
            rootNavigation()->popViewController(false);
            settle();
        }
    }
}

// The ring shows the download's share up to the whole; a failed download
// shows the fixed failure text.
TEST_F(InstructionScreenTest, DownloadProgressAndFailure) {
    serveDocument("docs/big.pdf", std::string(400'000, '%'));
    // The reply waits a moment, so the ring is seen before it goes.
    docs->setFault("docs/big.pdf", ::sim::Fault::delayed(std::chrono::milliseconds(300)));
    serveInstruction("", {{"合同.pdf", docUrl("docs/big.pdf")}});
    auto screen = open(2);
    ASSERT_TRUE(screen);
    std::shared_ptr<QVLoadingView> shown;
    ASSERT_TRUE(await([&] { return (shown = ring(*screen->view())) != nullptr; }));
    EXPECT_DOUBLE_EQ(shown->frame().size.width, 50);
    EXPECT_EQ(shown->loadingViewType(), 2);
    ASSERT_TRUE(await([&] { return screen->webView()->request().has_value(); }));
    settle();
    EXPECT_DOUBLE_EQ(shown->progress(), 1.0);
    EXPECT_FALSE(shown->superview());
    rootNavigation()->popViewController(false);
    settle();

    // Without a length the share is unknown: the ring stays where it was.
    serveDocument("docs/chunked.pdf", std::string(100'000, '%'));
    ::sim::Fault chunked = ::sim::Fault::delayed(std::chrono::milliseconds(300));
    chunked.chunked = true;
    docs->setFault("docs/chunked.pdf", chunked);
    serveInstruction("", {{"合同.pdf", docUrl("docs/chunked.pdf")}});
    screen = open(2);
    ASSERT_TRUE(await([&] { return (shown = ring(*screen->view())) != nullptr; }));
    const double start = shown->progress();
    ASSERT_TRUE(await([&] { return screen->webView()->request().has_value(); }));
    settle();
    EXPECT_DOUBLE_EQ(shown->progress(), start);
    rootNavigation()->popViewController(false);
    settle();

    serveDocument("docs/gone.pdf", "not here", 404);
    serveInstruction("", {{"合同.pdf", docUrl("docs/gone.pdf")}});
    screen = open(2);
    ASSERT_TRUE(await([&] { return screen->webView()->htmlContent() == QVProjectDocument::failureHtml; }));
    EXPECT_FALSE(screen->webView()->isHidden());
    EXPECT_FALSE(ring(*screen->view()));
}

// A document that grows past the downloader's bound (100 MiB) is refused
// as it comes: the ring stops, the screen says why, no part of it is kept.
TEST_F(InstructionScreenTest, ADocumentOverTheBoundIsRefusedAndSaysWhy) {
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "a body that never ends" : "a body of 1 GiB");
        serveDocument("docs/huge.pdf", "%PDF-");
        ::sim::Fault huge = endless ? ::sim::Fault::endlessBody() : ::sim::Fault::paddedBody(std::uint64_t(1) << 30);
        docs->setFault("docs/huge.pdf", huge);
        serveInstruction("", {{"合同.pdf", docUrl("docs/huge.pdf")}});
        auto screen = open(2);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(await([&] { return screen->webView()->request().has_value(); }));
        settle();
        EXPECT_EQ(screen->webView()->htmlContent(), base::localized("str_document_too_large"));
        EXPECT_FALSE(ring(*screen->view()));
        EXPECT_TRUE(fs::is_empty(base::AppFolders::caches()));
        rootNavigation()->popViewController(false);
        settle();
    }
}

// Before a download only the document it replaces goes, by the
// downloader's name: never another kind, never a path from the server's
// text. A document address that is no web address opens nothing.
TEST_F(InstructionScreenTest, OnlyTheReplacedDocumentIsDeletedAndOnlyWebAddressesOpen) {
    const fs::path caches = base::AppFolders::caches();
    const fs::path outside = caches.parent_path() / "keep.pdf";
    write(caches / "agreement.pdf", "old pdf");
    write(caches / "agreement.doc", "old doc");
    write(outside, "outside");

    serveDocument("docs/gone.pdf", "not here", 404);
    serveInstruction("", {{"../keep.pdf", docUrl("docs/gone.pdf")}});
    auto screen = open(1);
    ASSERT_TRUE(await([&] { return screen->webView()->htmlContent() == QVProjectDocument::failureHtml; }));
    EXPECT_FALSE(fs::exists(caches / "agreement.pdf"));
    EXPECT_EQ(read(caches / "agreement.doc"), "old doc");
    EXPECT_EQ(read(outside), "outside");
    rootNavigation()->popViewController(false);
    settle();

    write(caches / "agreement.pdf", "old pdf");
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/a.pdf", "docs/a.pdf"}) {
        SCOPED_TRACE(address);
        LogCapture log;
        serveInstruction("", {{"合同.pdf", address}});
        screen = open(1);
        ASSERT_TRUE(await([&] { return log.contains("Document address refused"); }));
        settle();
        EXPECT_TRUE(screen->webView()->isHidden());
        EXPECT_FALSE(screen->webView()->request());
        EXPECT_FALSE(ring(*screen->view()));
        EXPECT_EQ(read(caches / "agreement.pdf"), "old pdf");
        rootNavigation()->popViewController(false);
        settle();
    }
    EXPECT_EQ(docs->requestCount("docs/a.pdf"), 0u);
}

// A type outside 1 to 3 has no title and shows no text; replies for
// another type or loan, and failures, show nothing.
TEST_F(InstructionScreenTest, OtherTypesAndRepliesShowNothing) {
    serveInstruction("<p>文本</p>", {});
    LogCapture log;
    auto screen = open(5);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem().title(), "");
    EXPECT_TRUE(log.contains("Unexpected project instruction type: 5"));
    // The type-3 reply that a detail screen would ask is not this screen's.
    investModel->queryProjectInfo(1000, 3);
    ASSERT_TRUE(awaitRequests("getProdectDescByLoanid", 2));
    ASSERT_TRUE(awaitAnswers());
    EXPECT_TRUE(screen->webView()->isHidden());
    EXPECT_TRUE(screen->tableView()->isHidden());
    rootNavigation()->popViewController(false);
    settle();

    sim->queueReply("getProdectDescByLoanid", {{"statusCode", 1}, {"statusMessage", "系统繁忙"}});
    screen = open(1);
    ASSERT_TRUE(await([&] { return log.contains("Query invest detail failed, result: 1"); })) << log.text();
    EXPECT_TRUE(screen->webView()->isHidden());
    EXPECT_TRUE(screen->tableView()->isHidden());
}

} // namespace
