/*
 * Exercises HttpSession and HttpClient against a simulated platform server from SimHarness, on
 * plain HTTP or on TLS with its own test certificates. Each test issues requests through a session
 * and then drives RunLoop::main() until the completion handler has run, because completions arrive
 * on the main queue. The cases cover what reaches the server, certificate pinning and the pinned
 * site, connection reuse, transport faults, body size limits, downloads to a file, cancellation,
 * destroyed sessions and clients, and the host and port taken from HTTPS addresses.
 */
#include "platform/net/HttpSession.h"

#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

using base::RunLoop;
using net::HttpError;
using net::HttpRequest;
using net::HttpResponse;
using net::HttpSession;
using net::TrustPolicy;
using sim::Fault;
using sim::SimHarness;
using namespace std::chrono_literals;

// A policy that trusts only the simulator's certificate of that name, given as DER bytes.
TrustPolicy pinnedTo(const std::string& name) {
    return TrustPolicy::pinned({SimHarness::certificateDer(name)});
}

// Sends one request and runs the main queue until its completion.
HttpResponse send(HttpSession& session, HttpRequest request) {
    std::optional<HttpResponse> response;
    session.dataTask(std::move(request), [&](HttpResponse r) { response = std::move(r); });
    // If the loop gives up without a reply, this EXPECT fails and an empty HttpResponse is
    // returned, so the caller fails its own checks instead of reading an empty optional.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
    return response.value_or(HttpResponse{});
}

HttpRequest postTo(const std::string& url, std::string body) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.setHeader("Content-Type", "application/json");
    return request;
}

TEST(HttpClient, PostsTheRequestAsPreparedAndCollectsTheReply) {
    SimHarness sim;
    // The reply holds non-ASCII text, so the test also checks that the body's UTF-8 comes back
    // unchanged.
    sim->setReply("echo", {{"statusCode", 0}, {"text", "中文"}});
    HttpSession session(TrustPolicy::system());
    HttpRequest request = postTo(sim.commandUrl("echo"), R"({"messageId":"echo"})");
    request.setHeader("User-Agent", "iPhone");

    const HttpResponse response = send(session, request);

    EXPECT_EQ(response.error, HttpError::none) << response.errorText;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "application/json;charset=UTF-8");
    EXPECT_EQ(nlohmann::json::parse(response.body)["text"], "中文");
    const auto recorded = sim->lastRequest("echo");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->method, "POST");
    EXPECT_EQ(recorded->body, R"({"messageId":"echo"})");
    EXPECT_EQ(recorded->header("User-Agent"), "iPhone");
    // With an Expect header the client would wait for an interim reply before sending the body, so
    // the server must see the request without one.
    EXPECT_FALSE(recorded->hasHeader("Expect"));
}

TEST(HttpClient, CompletesOnTheMainQueue) {
    SimHarness sim;
    sim->setReply("echo", {{"statusCode", 0}});
    HttpSession session(TrustPolicy::system());
    RunLoop::main().runUntilIdle(); // binds the main queue to this thread
    bool onMain = false;
    bool done = false;
    session.dataTask(postTo(sim.commandUrl("echo"), "{}"), [&](HttpResponse) {
        onMain = RunLoop::main().isCurrentThread();
        done = true;
    });
    // The handler must not run inside dataTask itself, only later from the main loop.
    EXPECT_FALSE(done);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }));
    EXPECT_TRUE(onMain);
}

struct TrustCase {
    const char* name;
    const char* serverCertificate;
    std::optional<std::string> pin; // nullopt: the system's authorities; "": pinned to nothing
    HttpError expected;
};

// Lets gtest print a case by its name in failure output instead of as raw bytes.
void PrintTo(const TrustCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpClientTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(HttpClientTrust, TrustsOnlyThePinnedCertificateForItsOwnNames) {
    const TrustCase& c = GetParam();
    SimHarness sim({.tls = true, .serverCertificate = c.serverCertificate});
    sim->setReply("login", {{"statusCode", 0}});
    // Trace: no pin gives the system's authorities, which do not know the simulator's certificate;
    // an empty pin gives a policy with no certificate at all; any other pin names a simulator
    // certificate.
    TrustPolicy trust = !c.pin ? TrustPolicy::system() : c.pin->empty() ? TrustPolicy::pinned({}) : pinnedTo(*c.pin);
    HttpSession session(trust);

    const HttpResponse response = send(session, postTo(sim.commandUrl("login"), "{}"));

    EXPECT_EQ(response.error, c.expected) << response.errorText;
    if (c.expected == HttpError::none) {
        EXPECT_EQ(response.status, 200);
    }
    // A failed trust check must stop the request before the server records it, so a rejected
    // handshake leaves the count at zero.
    EXPECT_EQ(sim->requestCount(), c.expected == HttpError::none ? 1u : 0u);
}

// The name generator makes each case's name the test's suffix, as in
// Certificates/HttpClientTrust.TrustsOnlyThePinnedCertificateForItsOwnNames/emptyPin. The
// wrongHostName case pins the very certificate that the server shows and still expects a trust
// error, so a pin does not replace the host name check.
INSTANTIATE_TEST_SUITE_P(
    Certificates, HttpClientTrust,
    ::testing::Values(TrustCase{"pinnedCertificate", "server", "server", HttpError::none},
                      TrustCase{"anotherCertificate", "other", "server", HttpError::trust},
                      TrustCase{"wrongHostName", "misnamed", "misnamed", HttpError::trust},
                      TrustCase{"emptyPin", "server", "", HttpError::trust},
                      TrustCase{"systemAuthorities", "server", std::nullopt, HttpError::trust}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty pin, which fails every TLS case above, has no effect on a plain http URL.
TEST(HttpClient, PlainHttpIgnoresThePin) {
    SimHarness sim;
    sim->setReply("login", {{"statusCode", 0}});
    HttpSession session(TrustPolicy::pinned({}));
    EXPECT_EQ(send(session, postTo(sim.commandUrl("login"), "{}")).error, HttpError::none);
}

TEST(HttpClient, ReusesOneConnectionAndOneTlsHandshake) {
    SimHarness sim({.tls = true});
    sim->setReply("login", {{"statusCode", 0}});
    HttpSession session(pinnedTo("server"));
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(send(session, postTo(sim.commandUrl("login"), "{}")).error, HttpError::none);
    }
    EXPECT_EQ(sim->requestCount(), 5u);
    // Five requests through one session must share a single TLS handshake, so the connection stays
    // open between them.
    EXPECT_EQ(sim->tlsHandshakes(), 1u);
}

TEST(HttpClient, TransportFaultsEndTheRequest) {
    SimHarness sim;
    HttpSession session(TrustPolicy::system());
    sim->setReply("slow", {{"statusCode", 0}});
    sim->setFault("slow", Fault::delayed(120s));
    sim->setFault("closed", Fault::closed());

    HttpRequest slow = postTo(sim.commandUrl("slow"), "{}");
    // A 200 ms timeout against a 120 s delay: the 30 s bound below is far under the delay, so the
    // check fails if the timeout is not honoured.
    slow.timeout = 200ms;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(send(session, slow).error, HttpError::timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

    // The server closes the connection without replying, which must count as a connection error
    // rather than a timeout.
    EXPECT_EQ(send(session, postTo(sim.commandUrl("closed"), "{}")).error, HttpError::connection);
}

// The worker waits in curl while a reply is outstanding; a new request must
// wake it there rather than wait for that reply or the wait's time-out (up to
// a second, once curl's own connection timers have passed).
TEST(HttpClient, ABodyOverItsLimitEndsTheTransferAndIsNotKept) {
    SimHarness sim;
    // The reply is 200,010 bytes: the 200,000 padding characters plus 10 characters of JSON around
    // them.
    const std::string body = R"({"pad":")" + std::string(200'000, 'x') + R"("})";
    sim->setReply("big", {{"statusCode", 0}});
    HttpSession session(TrustPolicy::system());
    struct Case {
        const char* what;
        std::size_t sessionLimit;
        std::size_t requestLimit;
        HttpError error;
    };
    // A limit of 0 means none, and a request's non-zero limit wins over the session's: the last
    // case passes even though the session's limit is one byte short.
    const Case cases[] = {
        {"no limit", 0, 0, HttpError::none},
        {"exactly the limit", 0, body.size(), HttpError::none},
        {"one byte over", 0, body.size() - 1, HttpError::tooLarge},
        {"the session's limit", body.size() - 1, 0, HttpError::tooLarge},
        {"the request's own limit first", body.size() - 1, body.size(), HttpError::none},
    };
    // With a declared length, and in chunks without one (the limit is then
    // met while the body comes).
    for (const bool chunked : {false, true}) {
        sim->setFault("big", chunked ? Fault::chunkedBody(body) : Fault::withBody(body));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (chunked ? ", chunked" : ""));
            // The session's limit is set on each pass, so no case inherits the one before.
            session.setMaxBodyBytes(c.sessionLimit);
            HttpRequest request = postTo(sim.commandUrl("big"), "{}");
            request.maxBodyBytes = c.requestLimit;
            const HttpResponse response = send(session, request);
            EXPECT_EQ(response.error, c.error) << response.errorText;
            // A body over the limit is dropped whole, not returned cut short.
            EXPECT_EQ(response.body.size(), c.error == HttpError::none ? body.size() : 0u);
        }
    }
}

TEST(HttpClient, ARequestSentWhileAnotherWaitsIsNotHeldUp) {
    SimHarness sim;
    sim->setReply("slow", {{"statusCode", 0}});
    sim->setReply("fast", {{"statusCode", 0}});
    sim->setFault("slow", Fault::delayed(120s));
    HttpSession session(TrustPolicy::system());
    std::optional<HttpResponse> slow;
    session.dataTask(postTo(sim.commandUrl("slow"), "{}"), [&](HttpResponse r) { slow = std::move(r); });
    // Waits until the slow request has reached the server; the 300 ms run then lets the worker
    // settle into waiting on it before the fast request is sent.
    ASSERT_TRUE(sim.waitForRequests(1));
    RunLoop::main().runUntil([] { return false; }, 300ms);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(send(session, postTo(sim.commandUrl("fast"), "{}")).error, HttpError::none);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    // The slow reply is still held back by its 120 s delay, so the fast request did not wait for
    // it.
    EXPECT_FALSE(slow.has_value());
}

TEST(HttpClient, ADestroyedClientEndsItsWorkerIdleOrBusyWithoutCompletions) {
    SimHarness sim;
    sim->setReply("slow", {{"statusCode", 0}});
    sim->setFault("slow", Fault::delayed(120s));
    { auto idle = std::make_shared<net::HttpClient>(); }

    bool called = false;
    {
        // The worker is busy on a reply delayed 120 s when the client is destroyed at the closing
        // brace, so the test only gets past it if destruction does not wait for that reply.
        auto busy = std::make_shared<net::HttpClient>();
        busy->dataTask(postTo(sim.commandUrl("slow"), "{}"), TrustPolicy::system(),
                       [&](HttpResponse) { called = true; });
        ASSERT_TRUE(sim.waitForRequests(1));
    }
    // Anything already posted to the main queue runs now, and the completion must not be among it.
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(called);
}

TEST(HttpClient, ConnectionRefusedIsAConnectionError) {
    std::string url;
    {
        SimHarness sim;
        url = sim.commandUrl("login");
    } // stopped: nothing listens on the port any more
    HttpSession session(TrustPolicy::system());
    EXPECT_EQ(send(session, postTo(url, "{}")).error, HttpError::connection);
}

TEST(HttpClient, DownloadsToAFileReportingProgressOffTheMainQueue) {
    SimHarness sim;
    const std::string content(200'000, 'x');
    // The handler's JSON string is sent serialized, so the file holds the content in quotes:
    // 200,002 bytes.
    sim->setHandler("file", [&](const sim::RecordedRequest&) { return nlohmann::json(content); });
    HttpSession session(TrustPolicy::system());
    const auto path = base::AppFolders::caches() / "agreement.pdf";
    // Binds the main queue to this thread, so isCurrentThread in the progress callback can tell
    // the worker apart from the main thread.
    RunLoop::main().runUntilIdle();

    // Atomics, because progress is written on another thread while the main thread reads the
    // results.
    std::atomic<std::int64_t> lastReceived{0};
    std::atomic<bool> progressOnMain{false};
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = sim.baseUrl() + "file";
    session.downloadTask(
        request, path,
        [&](std::int64_t received, std::int64_t) {
            if (RunLoop::main().isCurrentThread()) progressOnMain = true;
            lastReceived = received;
        },
        [&](HttpResponse r) { response = std::move(r); });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));

    EXPECT_EQ(response->error, HttpError::none) << response->errorText;
    // A download's bytes go only to the file; the response body stays empty.
    EXPECT_TRUE(response->body.empty());
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, nlohmann::json(content).dump());
    // The last progress report must cover the whole written file.
    EXPECT_EQ(lastReceived.load(), static_cast<std::int64_t>(written.size()));
    EXPECT_FALSE(progressOnMain.load());
}

TEST(HttpClient, AFailedDownloadLeavesNoFile) {
    SimHarness sim;
    sim->setFault("file", Fault::closed());
    HttpSession session(TrustPolicy::system());
    const auto path = base::AppFolders::caches() / "agreement.doc";
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = sim.baseUrl() + "file";
    session.downloadTask(request, path, nullptr, [&](HttpResponse r) { response = std::move(r); });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->error, HttpError::connection);
    // No file may remain at the path after the connection error.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A download ends within its bounds, with its file removed: a server that
// sends nothing for the idle time-out, a body that grows past the limit,
// declared or not, endless or not. A body of the limit's size arrives whole.
TEST(HttpClient, ADownloadEndsWithinItsBounds) {
    SimHarness sim;
    HttpSession session(TrustPolicy::system());
    const auto path = base::AppFolders::caches() / "agreement.pdf";
    // 3 << 20 is 3,145,728 bytes, so the padded bodies below are 3,145,729 bytes, or exactly
    // 3,145,728.
    constexpr std::size_t limit = 3 << 20;
    struct Case {
        const char* what;
        Fault fault;
        HttpError error;
    };
    Fault undeclared = Fault::paddedBody(limit + 1);
    // The same over-limit body sent in chunks, so no length is declared and the limit is only met
    // while the body arrives.
    undeclared.chunked = true;
    const std::vector<Case> cases{
        {"a server that never answers", Fault::delayed(120s), HttpError::timeout},
        {"a declared length over the limit", Fault::paddedBody(limit + 1), HttpError::tooLarge},
        {"a body without a length over the limit", undeclared, HttpError::tooLarge},
        {"a body that never ends", Fault::endlessBody(), HttpError::tooLarge},
        {"a body of the limit", Fault::paddedBody(limit), HttpError::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case answers 200 with a PDF content type and a body starting with %PDF-; the fault
        // then shapes how that body is delivered.
        sim->setRawReply("file", sim::PlatformSimulator::RawReply{200, "application/pdf", "%PDF-", {}});
        sim->setFault("file", c.fault);
        HttpRequest request;
        request.url = sim.baseUrl() + "file";
        // With a 1 s idle time-out, the server that never answers ends the transfer well inside
        // the 30 s bound below.
        request.idleTimeout = 1s;
        request.maxBodyBytes = limit;
        std::optional<HttpResponse> response;
        const auto started = std::chrono::steady_clock::now();
        session.downloadTask(request, path, nullptr, [&](HttpResponse r) { response = std::move(r); });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
        EXPECT_EQ(response->error, c.error) << response->errorText;
        std::error_code ec;
        EXPECT_EQ(std::filesystem::exists(path), c.error == HttpError::none);
        if (c.error == HttpError::none) {
            EXPECT_EQ(std::filesystem::file_size(path, ec), limit);
        }
        // Removes a kept file so that the next case's existence check starts from an empty path.
        std::filesystem::remove(path, ec);
    }
}

TEST(HttpSession, CancelledAndOrphanedTransfersBehave) {
    SimHarness sim;
    sim->setReply("slow", {{"statusCode", 0}});
    sim->setFault("slow", Fault::delayed(120s));

    HttpSession session(TrustPolicy::system());
    std::optional<HttpResponse> cancelled;
    const auto id = session.dataTask(postTo(sim.commandUrl("slow"), "{}"), [&](HttpResponse r) { cancelled = r; });
    ASSERT_TRUE(sim.waitForRequests(1));
    // Cancelled after the server has the request: the completion still runs, with the cancelled
    // error, and the session no longer counts the transfer.
    session.cancel(id);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return cancelled.has_value(); }));
    EXPECT_EQ(cancelled->error, HttpError::cancelled);
    EXPECT_EQ(session.runningCount(), 0u);

    // A reply that arrives after its session is gone is dropped.
    sim->clearFaults();
    // With the faults cleared the slow reply comes at once, so it arrives during the 300 ms loop,
    // after the session that sent it is gone.
    bool called = false;
    {
        HttpSession orphan(TrustPolicy::system());
        orphan.dataTask(postTo(sim.commandUrl("slow"), "{}"), [&](HttpResponse) { called = true; });
    }
    RunLoop::main().runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(called);
}

// The pinned site (the platform's own server, whose certificate is in no
// system store): its addresses are checked with its pinned certificate when
// a request asks for the system's authorities; other sites, and requests
// with a pin of their own, keep theirs.
TEST(HttpClient, ThePinnedSiteAnswersForTheSystemsTrustOnItsOwnHostAndPort) {
    SimHarness sim({.tls = true});
    sim->setReply("login", {{"statusCode", 0}});
    auto client = std::make_shared<net::HttpClient>();
    const std::string url = sim.commandUrl("login");
    struct Case {
        const char* name;
        std::string host;
        int port;
        TrustPolicy requested;
        HttpError expected;
    } const cases[] = {
        {"no site", "", 0, TrustPolicy::system(), HttpError::trust},
        {"the site", "127.0.0.1", sim->port(), TrustPolicy::system(), HttpError::none},
        {"another port", "127.0.0.1", sim->port() + 1, TrustPolicy::system(), HttpError::trust},
        {"another host", "localhost", sim->port(), TrustPolicy::system(), HttpError::trust},
        {"a pin of its own", "127.0.0.1", sim->port(), pinnedTo("other"), HttpError::trust},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pinned site is reset on each pass, so only the current case's host and port are
        // pinned.
        client->setPinnedSite(c.host, c.port, pinnedTo("server"));
        HttpSession session(c.requested, client);
        const HttpResponse response = send(session, postTo(url, "{}"));
        EXPECT_EQ(response.error, c.expected) << response.errorText;
    }
}

TEST(SiteTrust, HostAndPortOfHttpsAddresses) {
    using Site = std::optional<std::pair<std::string, int>>;
    // Scheme and host are read case-insensitively and the host is lowercased, 443 is the default
    // port, user info is dropped, and an IPv6 literal keeps its brackets; non-HTTPS addresses,
    // port 0, a non-numeric port or an empty host give no site.
    const std::pair<const char*, Site> cases[] = {
        {"https://127.0.0.1:8443/static/a.png", Site{{"127.0.0.1", 8443}}},
        {"HTTPS://Example.COM/x?y#z", Site{{"example.com", 443}}},
        {"https://user:pw@host:1/", Site{{"host", 1}}},
        {"https://[::1]:9/", Site{{"[::1]", 9}}},
        {"http://127.0.0.1:8443/", std::nullopt},
        {"https://host:0/", std::nullopt},
        {"https://host:x/", std::nullopt},
        {"https:///path", std::nullopt},
    };
    for (const auto& [url, site] : cases) EXPECT_EQ(net::SiteTrust::httpsHostOf(url), site) << url;
}

} // namespace

