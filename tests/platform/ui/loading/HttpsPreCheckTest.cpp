#include "platform/base/RunLoop.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>

namespace ui {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpsPreCheck::Outcome;

class HttpsPreCheckTest : public ::testing::Test {
protected:
    void TearDown() override { base::RunLoop::main().reset(); }

    std::optional<Outcome> run(HttpsPreCheck& check, const std::string& url) {
        std::optional<Outcome> outcome;
        check.start({url}, [&](Outcome o) { outcome = o; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    sim::SimHarness sim{{.tls = true}};
    std::shared_ptr<net::HttpClient> client = std::make_shared<net::HttpClient>();
};

TEST_F(HttpsPreCheckTest, TellsATrustedServerFromAnUntrustedOne) {
    // The simulator's certificate is in no system trust store.
    auto system = std::make_shared<SystemHttpsPreCheck>(client);
    EXPECT_EQ(run(*system, sim.baseUrl() + "start-recharge"), Outcome::untrusted);

    auto trusting = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({sim::SimHarness::certificateDer("server")}));
    EXPECT_EQ(run(*trusting, sim.baseUrl() + "start-recharge"), Outcome::responded);
    EXPECT_GE(sim->requestCount(), 1u);
}

TEST_F(HttpsPreCheckTest, OnlyHttpsAddressesAreChecked) {
    auto check = std::make_shared<SystemHttpsPreCheck>(client);
    for (const char* url : {"http://127.0.0.1:1/", "file:///etc/passwd", "p2p://result?status=1", "no url"})
        EXPECT_EQ(run(*check, url), Outcome::failed) << url;
    EXPECT_EQ(sim->requestCount(), 0u);
}

// A server that takes connections and never says a word: the kernel accepts
// them into the listening socket's queue, nobody reads.
class SilentServer {
public:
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
    request.timeoutInterval = 300ms;
    check->start(request, [&](Outcome o) { outcome = o; });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 10s));
    EXPECT_EQ(outcome, Outcome::failed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(HttpsPreCheckTest, ACancelledCheckNeverAnswers) {
    auto check = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({sim::SimHarness::certificateDer("server")}));
    bool answered = false;
    auto id = check->start({sim.baseUrl() + "x"}, [&](Outcome) { answered = true; });
    check->cancel(id);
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
    EXPECT_TRUE(fake.complete(Outcome::responded));
    EXPECT_FALSE(fake.complete(Outcome::failed));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::responded}));
}

} // namespace
} // namespace ui
