/*
 * Tests the document downloader against a local HTTP simulator. Each test serves or faults a path,
 * starts a download with an Outcome's completion and spins the main run loop until it fires. It
 * then checks the error code, the file written into the caches folder, and that no other file
 * exists under the app root. SetUp empties the app root before each fixture test, so leftovers
 * cannot satisfy the folder checks. The cancel, supersede and suspend tests first wait until the
 * simulator has the request, so the operation hits a running transfer.
 */
#include "core/transport/QVFileDownLoader.h"

#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::RunLoop;
using Code = QVFileDownLoader::Error::Code;
using sim::Fault;
using sim::PlatformSimulator;
using sim::SimHarness;
using namespace std::chrono_literals;

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, since
// the stream then reads nothing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates and replaces any existing content; used to plant an "earlier" document that failing
// downloads must leave untouched.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Every file of the app root, so a test sees a stray partial file or one
// written outside the caches folder.
std::vector<fs::path> filesUnderRoot() {
    std::vector<fs::path> files;
    // Only regular files count, so the folders themselves never appear in the comparisons.
    for (const auto& entry : fs::recursive_directory_iterator(base::AppFolders::root())) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

// What the completion of one download was called with.
struct Outcome {
    // Counting calls lets a test tell a completion that never came (0) from one delivered twice.
    int calls = 0;
    // Recorded at call time, because the loader must deliver completions on the main run loop.
    bool onMain = false;
    fs::path file;
    std::optional<QVFileDownLoader::Error> error;

    // The closure captures this, so the Outcome has to stay in scope until after its download has
    // been waited for.
    QVFileDownLoader::Completion handler() {
        return [this](const fs::path& f, const std::optional<QVFileDownLoader::Error>& e) {
            ++calls;
            onMain = RunLoop::main().isCurrentThread();
            file = f;
            error = e;
        };
    }
    // Spins the main run loop, where completions are delivered, until the first call; returns
    // false if runUntil gives up first.
    bool wait() {
        return RunLoop::main().runUntil([this] { return calls > 0; });
    }
};

class QVFileDownLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One app root for the whole test process: start with empty folders.
        std::error_code ec;
        // The error_code overload keeps a missing root from throwing on the first run.
        fs::remove_all(base::AppFolders::root(), ec);
        // Calling caches() after the removal brings the folder back, so downloads have somewhere
        // to write.
        base::AppFolders::caches();
    }

    // Replaces any earlier reply for the path; the content type is fixed to application/pdf and no
    // extra headers are sent.
    void serve(const std::string& path, std::string body, int status = 200) {
        sim->setRawReply(path, PlatformSimulator::RawReply{status, "application/pdf", std::move(body), {}});
    }
    void redirect(const std::string& path, const std::string& location) {
        // A 302 whose Location header is the only way the target reaches the loader; the "moved"
        // body must never be saved.
        sim->setRawReply(path, PlatformSimulator::RawReply{302, "text/html", "moved", {{"Location", location}}});
    }
    std::string url(const std::string& path) const { return sim.baseUrl() + path; }

    // Starts a download with the loader and waits until the simulator has it.
    void startAndAwaitRequest(Outcome& outcome, const std::string& path, QVFileDownLoader::Progress progress = {}) {
        // Counting from the current total lets this be called more than once in one test, as the
        // supersede test does.
        const std::size_t before = sim->requestCount();
        loader.qv_startDownloaderWithUrl(url(path), "pdf", std::move(progress), outcome.handler());
        ASSERT_TRUE(sim.waitForRequests(before + 1));
    }

    SimHarness sim;
    QVFileDownLoader loader;
    // Where a download with extension "pdf" lands; the base name is fixed, so each pdf download in
    // these tests overwrites this one file.
    const fs::path pdf = base::AppFolders::caches() / "agreement.pdf";
};

TEST_F(QVFileDownLoaderTest, DownloadsIntoTheCachesFolderWithProgressOffTheMainQueue) {
    // Progress must end at the body size for both counts: 300000 done of 300000 expected.
    const std::string content(300'000, '%');
    serve("docs/loan.pdf", content);

    // Atomics, because the progress callback runs off the main thread while the test reads the
    // values on it.
    std::atomic<std::int64_t> completed{0}, total{0};
    std::atomic<bool> progressOnMain{false};
    Outcome outcome;
    // Uses the shared instance rather than the fixture's loader, and expects it to save to the
    // same place.
    QVFileDownLoader::shareInstance()->qv_startDownloaderWithUrl(
        url("docs/loan.pdf"), "pdf",
        [&](std::int64_t done, std::int64_t expected) {
            if (RunLoop::main().isCurrentThread()) progressOnMain = true;
            completed = done;
            total = expected;
        },
        outcome.handler());
    ASSERT_TRUE(outcome.wait());

    EXPECT_FALSE(outcome.error) << outcome.error->message;
    EXPECT_EQ(outcome.file, pdf);
    EXPECT_TRUE(outcome.onMain);
    EXPECT_EQ(readFile(pdf), content);
    EXPECT_EQ(completed.load(), static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(total.load(), static_cast<std::int64_t>(content.size()));
    // Progress is never delivered on the main queue, unlike the completion.
    EXPECT_FALSE(progressOnMain.load());
    // The final file is the only one left, so no partial file remains beside it.
    EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf});
    EXPECT_EQ(sim->lastRequest("docs/loan.pdf")->method, "GET");
}

TEST(QVFileDownLoaderNames, OnlyAPlainExtensionNamesTheDocument) {
    const fs::path caches = base::AppFolders::caches();
    // Accepted extensions keep their case and may be up to ten characters long. Eleven characters,
    // an empty string, path separators, a space, a trailing dot, escaped high bytes or an embedded
    // NUL all fall back to the bare name.
    const struct {
        std::string extension;
        std::string name;
    } cases[] = {
        {"pdf", "agreement.pdf"},
        {"DOCX", "agreement.DOCX"},
        {"abcdefghij", "agreement.abcdefghij"},
        {"abcdefghijk", "agreement"},
        {"", "agreement"},
        {"../../pdf", "agreement"},
        {"pdf/../../x", "agreement"},
        {"p df", "agreement"},
        {"pdf.", "agreement"},
        {"p\xc3\xa9", "agreement"},
        {std::string("pd\0f", 4), "agreement"},
    };
    for (const auto& c : cases) {
        // The extension is streamed into the failure message so the failing case is named.
        EXPECT_EQ(QVFileDownLoader::destinationFor(c.extension), caches / c.name) << c.extension;
    }
}

TEST(QVFileDownLoaderNames, TheExtensionComesFromTheLastPathComponent) {
    // Only the text after the last dot of the last path component counts. A dot in a folder name,
    // as in dir.pdf/readme, gives none, and archive.tar.gz gives gz.
    const struct {
        std::string fileName;
        std::string extension;
    } cases[] = {
        {"loan.pdf", "pdf"},
        {"docs/contract.v2.PDF", "PDF"},
        {"archive.tar.gz", "gz"},
        {"../../etc/passwd", ""},
        {"dir.pdf/readme", ""},
        {"noextension", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVFileDownLoader::pathExtensionOf(c.fileName), c.extension) << c.fileName;
    }
}

TEST_F(QVFileDownLoaderTest, AnExtensionWithAPathStaysInTheCachesFolder) {
    serve("docs/a", "document");
    Outcome outcome;
    // A rejected extension does not fail the download; the document is saved under the bare name
    // inside caches.
    loader.qv_startDownloaderWithUrl(url("docs/a"), "../../escaped", {}, outcome.handler());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    EXPECT_EQ(outcome.file, base::AppFolders::caches() / "agreement");
    EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{outcome.file});
    EXPECT_EQ(readFile(outcome.file), "document");
}

TEST_F(QVFileDownLoaderTest, RefusesAddressesThatAreNotHttp) {
    // Planted to show that a refused address leaves an existing document untouched.
    writeFile(pdf, "earlier");
    // The list includes an empty string, a scheme with no host, and a scheme that only starts with
    // http.
    for (const std::string address : {"ftp://127.0.0.1/a.pdf", "file:///etc/hostname", "javascript:alert(1)", "",
                                      "http://", "httpx://127.0.0.1/a.pdf"}) {
        Outcome outcome;
        loader.qv_startDownloaderWithUrl(address, "pdf", {}, outcome.handler());
        // Checked before waiting: the refusal must be posted to the main queue, not called from
        // inside the start call.
        EXPECT_EQ(outcome.calls, 0) << address << ": called before the start returned";
        ASSERT_TRUE(outcome.wait()) << address;
        ASSERT_TRUE(outcome.error) << address;
        EXPECT_EQ(outcome.error->code, Code::unsupportedUrl) << address;
        // The message names the accepted schemes.
        EXPECT_NE(outcome.error->message.find("http and https"), std::string::npos) << outcome.error->message;
        EXPECT_TRUE(outcome.file.empty());
        EXPECT_TRUE(outcome.onMain);
    }
    // Not one of the addresses reached the simulator.
    EXPECT_EQ(sim->requestCount(), 0u);
    EXPECT_EQ(readFile(pdf), "earlier");
}

TEST_F(QVFileDownLoaderTest, FollowsRedirectsToHttpAddressesOnly) {
    serve("docs/b.pdf", "moved document");
    const struct {
        std::string location;
        bool succeeds;
    } cases[] = {
        {url("docs/b.pdf"), true},
        {"ftp://127.0.0.1:" + std::to_string(sim->port()) + "/docs/b.pdf", false},
        {"file:///etc/hostname", false},
    };
    for (const auto& c : cases) {
        writeFile(pdf, "earlier");
        // Re-registering the redirect on each pass replaces the previous location.
        redirect("docs/moved", c.location);
        Outcome outcome;
        loader.qv_startDownloaderWithUrl(url("docs/moved"), "pdf", {}, outcome.handler());
        ASSERT_TRUE(outcome.wait()) << c.location;
        if (c.succeeds) {
            EXPECT_FALSE(outcome.error) << outcome.error->message;
            EXPECT_EQ(readFile(pdf), "moved document");
        } else {
            ASSERT_TRUE(outcome.error) << c.location;
            // A refused redirect is reported as a connection error, not as unsupportedUrl.
            EXPECT_EQ(outcome.error->code, Code::connection);
            EXPECT_NE(outcome.error->message.find("redirect"), std::string::npos) << outcome.error->message;
            EXPECT_EQ(readFile(pdf), "earlier");
        }
        // Holds for success and failure alike: the file is replaced in place or left alone, with
        // no temporary file left over.
        EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf}) << c.location;
    }
}

TEST_F(QVFileDownLoaderTest, FailedDownloadsReportWhatHappenedAndKeepTheEarlierDocument) {
    const struct {
        const char* name;
        std::optional<int> status;     // a raw reply with this status, else none (404)
        std::optional<Fault> fault;
        Code code;
        std::string inMessage;
    } cases[] = {
        {"not found", std::nullopt, std::nullopt, Code::httpStatus, "HTTP 404"},
        {"server error", 500, std::nullopt, Code::httpStatus, "HTTP 500"},
        {"closed connection", 200, Fault::closed(), Code::connection, "did not complete"},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so the previous case's reply or fault does not carry over; the
        // not-found case relies on there being no reply at all.
        sim->clearReplies();
        sim->clearFaults();
        if (c.status) serve("docs/c.pdf", "error page", *c.status);
        // A closed fault on top of a 200 reply cuts the transfer short.
        if (c.fault) sim->setFault("docs/c.pdf", *c.fault);
        writeFile(pdf, "earlier");

        Outcome outcome;
        loader.qv_startDownloaderWithUrl(url("docs/c.pdf"), "pdf", {}, outcome.handler());
        ASSERT_TRUE(outcome.wait()) << c.name;
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_EQ(outcome.error->code, c.code) << c.name;
        EXPECT_NE(outcome.error->message.find(c.inMessage), std::string::npos) << outcome.error->message;
        EXPECT_TRUE(outcome.file.empty()) << c.name;
        EXPECT_EQ(readFile(pdf), "earlier") << c.name;
        EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf}) << c.name;
    }
}

// Every download ends: a server that sends nothing for the idle bound (a
// second here, a minute in the app), and a document that grows past
// 100 MiB, end with an error and leave the earlier document as it was; a
// document under the bound arrives whole.
TEST_F(QVFileDownLoaderTest, EveryDownloadEndsWithinItsBounds) {
    // A one-second idle bound keeps the silent-server case short; the other bounds keep their
    // defaults.
    QVFileDownLoader bounded(QVFileDownLoader::Bounds{.idle = 1s});
    constexpr std::uint64_t mebibyte = 1 << 20;
    // Chunked encoding removes the declared length, so the size limit must be enforced while
    // reading rather than from the header.
    Fault undeclared = Fault::paddedBody(1024 * mebibyte);
    undeclared.chunked = true;
    // A 120 s delay exceeds the 1 s idle bound. The three oversized bodies exceed the limit by
    // declared length, by counted chunks, or by never ending. The 50 MiB body stays under the
    // limit.
    const struct {
        const char* name;
        Fault fault;
        std::optional<Code> code; // none: arrives
        std::string inMessage;
    } cases[] = {
        {"a server that never answers", Fault::delayed(120s), Code::timeout, "did not answer in time"},
        {"a document of 1 GiB", Fault::paddedBody(1024 * mebibyte), Code::tooLarge, "larger than"},
        {"a document of 1 GiB without a length", undeclared, Code::tooLarge, "larger than"},
        {"a document that never ends", Fault::endlessBody(), Code::tooLarge, "larger than"},
        {"a document of 50 MiB", Fault::paddedBody(50 * mebibyte), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body is a placeholder that the fault pads or withholds.
        serve("docs/f.pdf", "%PDF-");
        sim->setFault("docs/f.pdf", c.fault);
        writeFile(pdf, "earlier");

        Outcome outcome;
        bounded.qv_startDownloaderWithUrl(url("docs/f.pdf"), "pdf", {}, outcome.handler());
        ASSERT_TRUE(outcome.wait());
        // Checked before the outcome split: neither a new file nor an abandoned partial may sit
        // beside the pdf.
        EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf});
        if (!c.code) {
            EXPECT_FALSE(outcome.error) << outcome.error->message;
            // paddedBody sets the total length, so the saved file is exactly 50 × 1048576 =
            // 52428800 bytes.
            EXPECT_EQ(fs::file_size(pdf), 50 * mebibyte);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, *c.code);
        EXPECT_NE(outcome.error->message.find(c.inMessage), std::string::npos) << outcome.error->message;
        EXPECT_EQ(readFile(pdf), "earlier");
    }
}

TEST_F(QVFileDownLoaderTest, AServerOutsideTheSystemAuthoritiesIsRefused) {
    // A separate TLS simulator whose certificate is not signed by a system authority.
    SimHarness tls({.tls = true});
    tls->setRawReply("docs/d.pdf", PlatformSimulator::RawReply{200, "application/pdf", "secret", {}});
    Outcome outcome;
    loader.qv_startDownloaderWithUrl(tls.baseUrl() + "docs/d.pdf", "pdf", {}, outcome.handler());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::trust);
    EXPECT_NE(outcome.error->message.find("certificate"), std::string::npos) << outcome.error->message;
    // No earlier pdf was planted, so an empty root shows that nothing at all was written.
    EXPECT_TRUE(filesUnderRoot().empty());
}

TEST_F(QVFileDownLoaderTest, ACancelledDownloadLeavesNoFileAndKeepsTheEarlierDocument) {
    writeFile(pdf, "earlier");
    serve("docs/slow.pdf", "new document");
    // A ten-second delay keeps the transfer running while the test cancels it.
    sim->setFault("docs/slow.pdf", Fault::delayed(10s));
    Outcome outcome;
    startAndAwaitRequest(outcome, "docs/slow.pdf");

    loader.qv_cancel();
    // A second cancel must leave the outcome unchanged.
    loader.qv_cancel(); // nothing left to cancel
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::cancelled);
    EXPECT_TRUE(outcome.file.empty());
    // Drains queued work so that a second completion from either cancel would be counted.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(readFile(pdf), "earlier");
    EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf});
}

TEST_F(QVFileDownLoaderTest, ANewDownloadSupersedesTheRunningOne) {
    serve("docs/first.pdf", "first");
    sim->setFault("docs/first.pdf", Fault::delayed(10s));
    serve("docs/second.pdf", "second");

    Outcome first, second;
    startAndAwaitRequest(first, "docs/first.pdf");
    // Starts again on the same loader while the first transfer is still delayed.
    loader.qv_startDownloaderWithUrl(url("docs/second.pdf"), "pdf", {}, second.handler());
    ASSERT_TRUE(second.wait());

    EXPECT_FALSE(second.error) << second.error->message;
    EXPECT_EQ(readFile(pdf), "second");
    // The first transfer's end was reported (and dropped) before the second's.
    RunLoop::main().runUntilIdle();
    // The superseded transfer's completion is never called.
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf});

    // A cancel after completion must not call the second completion again.
    loader.qv_cancel(); // the second has ended: nothing to cancel
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(second.calls, 1);
}

TEST_F(QVFileDownLoaderTest, ASuspendedDownloadResumesFromTheStartOrIsCancelled) {
    serve("docs/e.pdf", "resumed document");
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resumed" : "cancelled");
        // Removed so the cancelled pass can show that nothing was written.
        fs::remove(pdf);
        Fault once = Fault::delayed(10s);
        // Only the first request is delayed, so a resumed download that starts over gets a prompt
        // reply.
        once.times = 1;
        sim->setFault("docs/e.pdf", once);
        Outcome outcome;
        startAndAwaitRequest(outcome, "docs/e.pdf");

        loader.qv_suspend();
        RunLoop::main().runUntilIdle();
        // Suspending alone never completes the download.
        EXPECT_EQ(outcome.calls, 0);
        if (resume) {
            loader.qv_resume();
        } else {
            loader.qv_cancel();
        }
        ASSERT_TRUE(outcome.wait());
        if (resume) {
            EXPECT_FALSE(outcome.error) << outcome.error->message;
            EXPECT_EQ(readFile(pdf), "resumed document");
            EXPECT_EQ(filesUnderRoot(), std::vector<fs::path>{pdf});
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, Code::cancelled);
            EXPECT_TRUE(filesUnderRoot().empty());
        }
    }
}

} // namespace
