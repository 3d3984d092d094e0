/*
 * Tests an HTTPS pre-check that reports responded, untrusted or failed for a URL. It runs against
 * a TLS simulator, a loopback socket that never answers and an HTTPS server whose body never ends.
 * The fixture starts a check and drives the main run loop until the callback fires. TearDown
 * resets that loop so tasks left by one case cannot reach the next. Pinning the simulator's
 * certificate turns untrusted into responded, and a fake records requested URLs and answers only
 * when told.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace ui {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpsPreCheck::Outcome;

class HttpsPreCheckTest : public ::testing::Test {
protected:
    void TearDown() override { base::RunLoop::main().reset(); }

    // Returns nullopt when runUntil gives up before the callback, and the EXPECT records that
    // failure. The callback writes to a local by reference, so the loop must end before this
    // returns.
    std::optional<Outcome> run(HttpsPreCheck& check, const std::string& url) {
        std::optional<Outcome> outcome;
        check.start({url}, [&](Outcome o) { outcome = o; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    // TLS is on, so the unpinned system check in the first test sees a certificate it cannot
    // trust.
    sim::SimHarness sim{{.tls = true}};
    std::shared_ptr<net::HttpClient> client = std::make_shared<net::HttpClient>();
};

TEST_F(HttpsPreCheckTest, TellsATrustedServerFromAnUntrustedOne) {
    // The simulator's certificate is in no system trust store.
    auto system = std::make_shared<SystemHttpsPreCheck>(client);
    EXPECT_EQ(run(*system, sim.baseUrl() + "start-recharge"), Outcome::untrusted);

    auto trusting = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({sim::SimHarness::certificateDer("server")}));
    EXPECT_EQ(run(*trusting, sim.baseUrl() + "start-recharge"), Outcome::responded);
    // At least one request reached the simulator, so the pinned check really connected rather than
    // answering from its policy alone.
    EXPECT_GE(sim->requestCount(), 1u);
}

TEST_F(HttpsPreCheckTest, OnlyHttpsAddressesAreChecked) {
    auto check = std::make_shared<SystemHttpsPreCheck>(client);
    // Each non-https scheme or unparsable string must fail before any connection, so the simulator
    // counts zero requests afterwards.
    for (const char* url : {"http://127.0.0.1:1/", "file:///etc/passwd", "p2p://result?status=1", "no url"})
        EXPECT_EQ(run(*check, url), Outcome::failed) << url;
    EXPECT_EQ(sim->requestCount(), 0u);
}

// A server that takes connections and never says a word: the kernel accepts
// them into the listening socket's queue, nobody reads.
class SilentServer {
public:
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname reads
    // back. Any failed step leaves port_ at 0, which the test asserts against. Nothing ever calls
    // accept, so clients connect through the backlog and then hear nothing.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(HttpsPreCheckTest, AServerThatDoesNotAnswerFailsWithinTheRequestsTimeout) {
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    auto check = std::make_shared<SystemHttpsPreCheck>(client);
    std::optional<Outcome> outcome;
    const auto started = std::chrono::steady_clock::now();
    UrlRequest request{"https://127.0.0.1:" + std::to_string(silent.port()) + "/start-recharge"};
    // With a 300 ms timeout, the 10 s loop bound and the 5 s limit show the failure comes from the
    // request's own timeout, not from a wait with no end.
    request.timeoutInterval = 300ms;
    check->start(request, [&](Outcome o) { outcome = o; });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 10s));
    EXPECT_EQ(outcome, Outcome::failed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// An HTTPS server with the simulator's certificate whose page answers 200
// with a body that goes on (up to a bound a fault would show) and counts
// what it could send.
class EndlessServer {
public:
    // 256 MiB is 268,435,456 bytes, or 4096 chunks of 64 KiB. Reaching it would mean the client
    // kept reading the body.
    static constexpr std::size_t kBound = 256u * 1024 * 1024;

    EndlessServer()
        : server_((sim::SimHarness::certificatesFolder() / "server.pem").c_str(),
                  (sim::SimHarness::certificatesFolder() / "server.key").c_str()) {
        server_.Get("/page", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/html", [this](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'x');
                // Returning false ends the stream, either at the bound or when the write fails
                // because the client hung up.
                if (sent >= kBound || !sink.write(chunk.data(), chunk.size())) return false;
                sent += chunk.size();
                return true;
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs on its own thread. The constructor then waits until
        // the server runs, so the first request is not refused.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~EndlessServer() {
        // stop must come before join, because listen_after_bind returns only once the server
        // stops.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/page"; }

    std::atomic<std::size_t> sent{0};

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the whole process's peak resident size, in kilobytes on Linux. It never falls,
    // so only growth during the check shows in a difference.
    return usage.ru_maxrss;
}

// The check reads the reply's head and ends: an endless body is neither
// waited for nor kept.
TEST_F(HttpsPreCheckTest, AnEndlessBodyIsNeitherWaitedForNorKept) {
    EndlessServer endless;
    auto check = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({sim::SimHarness::certificateDer("server")}));
    const long before = peakKilobytes();
    EXPECT_EQ(run(*check, endless.url()), Outcome::responded);
    EXPECT_LT(endless.sent.load(), EndlessServer::kBound);
    // 32 × 1024 KB is 32 MiB, far below the 256 MiB the server could send.
    EXPECT_LT(peakKilobytes() - before, 32 * 1024) << "kilobytes more at the peak";
}

TEST_F(HttpsPreCheckTest, ACancelledCheckNeverAnswers) {
    auto check = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({sim::SimHarness::certificateDer("server")}));
    bool answered = false;
    auto id = check->start({sim.baseUrl() + "x"}, [&](Outcome) { answered = true; });
    // The cancel comes right after start, before the loop has run any of the check's work.
    check->cancel(id);
    // The predicate is always false, so the loop runs the full 300 ms and gives a stray callback
    // time to arrive.
    base::RunLoop::main().runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(answered);
}

TEST_F(HttpsPreCheckTest, TheFakeAnswersWhenTold) {
    FakeHttpsPreCheck fake;
    std::vector<Outcome> outcomes;
    fake.start({"https://a.example/1"}, [&](Outcome o) { outcomes.push_back(o); });
    auto id = fake.start({"https://a.example/2"}, [&](Outcome o) { outcomes.push_back(o); });
    fake.cancel(id);
    EXPECT_EQ(fake.requested(), (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
    // The test expects the first complete to answer the one check still pending and return true.
    // The second finds none pending and returns false.
    EXPECT_TRUE(fake.complete(Outcome::responded));
    EXPECT_FALSE(fake.complete(Outcome::failed));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::responded}));
}

} // namespace
} // namespace ui
