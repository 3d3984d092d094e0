#include "platform/base/AppFolders.h"
#include "platform/base/PlatformLog.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/loading/ImageLoader.h"
#include "tests/platform/ui/loading/HeldReplyServer.h"
#include "tests/support/TestImages.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace ui {
namespace {

using namespace std::chrono_literals;

// A local image server on an ephemeral port that counts its requests.
class ImageServer {
public:
    ImageServer() {
        server_.Get("/banner.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(testing::pngBody(1080, 590), "image/png");
        });
        server_.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::this_thread::sleep_for(200ms);
            res.set_content(testing::pngBody(10, 10), "image/png");
        });
        server_.Get("/cut.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            const std::string whole = testing::pngBody(40, 40);
            res.set_content(whole.substr(0, whole.size() / 2), "image/png");
        });
        server_.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("not an image", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ImageServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { base::RunLoop::main().reset(); }

    std::shared_ptr<ImageLoader> makeLoader() {
        return std::make_shared<ImageLoader>(client, base::AppFolders::caches() / "images-test");
    }

    // Loads and waits for the completion.
    ImagePtr fetch(ImageLoader& loader, const std::string& url) {
        std::optional<ImagePtr> result;
        loader.load(url, [&](ImagePtr image) { result = std::move(image); });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return result.has_value(); }));
        return result.value_or(nullptr);
    }

    ImageServer server;
    std::shared_ptr<net::HttpClient> client = std::make_shared<net::HttpClient>();
    std::shared_ptr<ImageLoader> loader = makeLoader();
};

TEST_F(ImageLoaderTest, ServesTheSecondRequestFromItsCaches) {
    loader->clearDisk();
    const std::string url = server.url("/banner.png");
    auto first = fetch(*loader, url);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), (Size{1080, 590}));
    EXPECT_EQ(server.hits, 1);

    EXPECT_EQ(fetch(*loader, url), first) << "from memory";
    EXPECT_EQ(server.hits, 1);

    loader.reset();            // the end of a run: its disk writes are done
    auto fresh = makeLoader(); // a new run: nothing in memory, the file on disk
    auto fromDisk = fetch(*fresh, url);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->size(), (Size{1080, 590}));
    EXPECT_EQ(server.hits, 1);
}

TEST_F(ImageLoaderTest, LoadsOnlyHttpAndHttpsAddresses) {
    const auto secret = base::AppFolders::documents() / "secret.png";
    {
        std::ofstream out(secret, std::ios::binary);
        out << testing::pngBody(5, 5);
    }
    for (const std::string& url : {"file://" + secret.string(), std::string("data:image/png;base64,iVBORw0K"),
                                  std::string("ftp://127.0.0.1/banner.png"), std::string("not a url"),
                                  std::string("http:///banner.png"), std::string()}) {
        EXPECT_EQ(fetch(*loader, url), nullptr) << url;
    }
    EXPECT_EQ(server.hits, 0);
}

TEST_F(ImageLoaderTest, AReplyThatIsNoImageGivesNothing) {
    loader->clearDisk();
    EXPECT_EQ(fetch(*loader, server.url("/text")), nullptr);
    EXPECT_EQ(fetch(*loader, server.url("/missing.png")), nullptr);
}

TEST_F(ImageLoaderTest, ACutOffImageIsReportedAndFetchedAgainNextTime) {
    loader->clearDisk();
    std::vector<std::string> warnings;
    base::PlatformLog::setSink([&](base::PlatformLog::Level, std::string_view line) { warnings.emplace_back(line); });
    EXPECT_EQ(fetch(*loader, server.url("/cut.png")), nullptr);
    EXPECT_EQ(fetch(*loader, server.url("/cut.png")), nullptr);
    base::PlatformLog::setSink({});
    EXPECT_EQ(server.hits, 2) << "nothing damaged was cached";
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("a downloaded image cannot be shown: a damaged PNG image"), std::string::npos)
        << warnings[0];
}

TEST_F(ImageLoaderTest, RequestsForOneAddressShareATransferAndCancelledOnesHearNothing) {
    loader->clearDisk();
    const std::string url = server.url("/slow.png");
    int first = 0, second = 0, cancelled = 0;
    loader->load(url, [&](ImagePtr image) { first += image ? 1 : 0; });
    auto token = loader->load(url, [&](ImagePtr) { ++cancelled; });
    loader->load(url, [&](ImagePtr image) { second += image ? 1 : 0; });
    loader->cancel(token);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return first && second; }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(server.hits, 1);
}

TEST_F(ImageLoaderTest, AnImageViewShowsThePlaceholderUntilItsLatestImageArrives) {
    loader->clearDisk();
    auto placeholder = Image::fromData({}, {1, 1}, 1.0, "default_banner");
    auto view = std::make_shared<ImageView>();
    loader->setImage(view, server.url("/slow.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    loader->setImage(view, server.url("/banner.png"), placeholder); // the cell was reused
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->size(), (Size{1080, 590}));
    // The first load was given up with its view's binding: it never shows.
    // A later load of the same address ends no sooner than anything still
    // bound to it could.
    EXPECT_FALSE(loader->memoryCachedImage(server.url("/slow.png")));
    ASSERT_TRUE(fetch(*loader, server.url("/slow.png")));
    EXPECT_EQ(view->image()->size(), (Size{1080, 590}));

    // An address that is no URL leaves the placeholder.
    loader->setImage(view, "://", placeholder);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);
}

// A reused view whose owner sets or clears the image itself (a row with no
// picture) never gets what was still loading for its earlier use.
TEST_F(ImageLoaderTest, AnImageSetOrClearedByTheOwnerCancelsTheLoadOnItsWay) {
    loader->clearDisk();
    auto placeholder = Image::fromData({}, {1, 1}, 1.0, "upload_placeholder");
    auto own = Image::fromData({}, {2, 2}, 1.0, "own");
    const struct {
        const char* what;
        ImagePtr set;
    } cases[] = {{"cleared", nullptr}, {"set", own}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loader->clearMemory();
        loader->clearDisk();
        auto view = std::make_shared<ImageView>();
        loader->setImage(view, server.url("/slow.png"), placeholder);
        EXPECT_TRUE(view->hasPendingLoad());
        view->setImage(c.set);
        EXPECT_FALSE(view->hasPendingLoad());
        // A later load of the same address ends no sooner than the view's
        // could have.
        ASSERT_TRUE(fetch(*loader, server.url("/slow.png")));
        EXPECT_EQ(view->image(), c.set);
    }
    // A load that is let be still shows.
    loader->clearMemory();
    loader->clearDisk();
    auto view = std::make_shared<ImageView>();
    loader->setImage(view, server.url("/slow.png"), placeholder);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->size(), (Size{10, 10}));
    EXPECT_FALSE(view->hasPendingLoad());
}

// A loader and a server that holds its replies, and the moves a case makes
// with them: the load made last is the one still wanted.
struct Scene {
    ImageLoader& loader;
    testing::HeldReplyServer& server;
    std::string url;
    std::optional<ImagePtr> result;

    ImageLoader::Token load() {
        return loader.load(url, [this](ImagePtr image) { result = std::move(image); });
    }
    // The disk lookups asked for so far have answered and the loader has
    // taken their answers (clearing the disk waits for the disk queue).
    void diskAnswered() {
        loader.clearDisk();
        base::RunLoop::main().runUntilIdle();
    }
    bool transfersReachedTheServer(int count) {
        return base::RunLoop::main().runUntil([&] { return server.requests >= count; });
    }
};

// However loads and cancels of one address interleave with its disk lookup
// and its transfer, one transfer at a time serves it, and the server sees
// every transfer the loader no longer waits for cancelled, at the loader's
// end too.
TEST_F(ImageLoaderTest, OneTransferPerAddressAndEveryTransferGivenUpIsCancelled) {
    const struct {
        const char* what;
        std::function<void(Scene&)> steps;
        int transfers;
    } orderings[] = {
        {"cancelled before the disk lookup answered, loaded again after it",
         [](Scene& s) {
             s.loader.cancel(s.load());
             s.diskAnswered();
             s.load();
         },
         1},
        {"cancelled and loaded again before the disk lookup answered",
         [](Scene& s) {
             s.loader.cancel(s.load());
             s.load();
         },
         1},
        {"cancelled during the transfer, loaded again",
         [](Scene& s) {
             const auto first = s.load();
             ASSERT_TRUE(s.transfersReachedTheServer(1));
             s.loader.cancel(first);
             s.load();
         },
         2},
    };
    for (const auto& ordering : orderings) {
        for (const bool answered : {true, false}) {
            SCOPED_TRACE(std::string(ordering.what) + (answered ? ", then answered" : ", then the loader ends"));
            testing::HeldReplyServer server(testing::pngBody(10, 10));
            auto caseLoader = makeLoader();
            caseLoader->clearDisk();
            Scene scene{*caseLoader, server, server.url("/held.png"), std::nullopt};
            ordering.steps(scene);
            if (!scene.transfersReachedTheServer(ordering.transfers)) {
                ADD_FAILURE() << "only " << server.requests << " transfer(s) reached the server";
                continue;
            }
            if (answered) {
                // Those given up have hung up; the transfer left is answered.
                ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return server.hungUp == ordering.transfers - 1; }));
                server.answerOne();
                ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return scene.result.has_value(); }));
                EXPECT_TRUE(*scene.result) << "the load still wanted got no image";
            }
            caseLoader.reset();
            EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return server.waiting == 0; }, 10s))
                << server.waiting << " transfer(s) outlived the loader's interest";
            EXPECT_EQ(server.requests, ordering.transfers);
            EXPECT_EQ(server.hungUp, ordering.transfers - (answered ? 1 : 0));
        }
    }
}

// An image view gives up the picture it waits for when it goes or is given
// another address: the server sees that transfer hung up. Given the address
// it waits for again (a carousel that settles back on its page, a cell shown
// again), it keeps that transfer and gets the picture.
TEST_F(ImageLoaderTest, AnImageViewThatGoesOrMovesOnGivesUpItsTransfer) {
    const struct {
        const char* what;
        const char* next; // the view's next address; null: the view goes
        int transfers;
        int hungUp;
    } cases[] = {
        {"the view goes", nullptr, 1, 1},
        {"given another address", "/other.png", 2, 1},
        {"given the same address again", "/held.png", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::HeldReplyServer server(testing::pngBody(10, 10));
        auto caseLoader = makeLoader();
        caseLoader->clearDisk();
        auto view = std::make_shared<ImageView>();
        caseLoader->setImage(view, server.url("/held.png"), nullptr);
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return server.requests == 1; }));
        if (c.next) {
            caseLoader->setImage(view, server.url(c.next), nullptr);
        } else {
            view.reset();
        }
        // Well within the transfer's own 30-s bound, after which the client
        // would hang up anyway.
        if (c.hungUp > 0) {
            EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return server.hungUp == c.hungUp; }, 10s))
                << "the transfer given up went on";
        }
        if (view) {
            server.answerOne();
            EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return view->image() != nullptr; }));
        }
        EXPECT_EQ(server.requests, c.transfers);
        EXPECT_EQ(server.hungUp, c.hungUp);
    }
}

} // namespace
} // namespace ui
