#include "platform/base/RunLoop.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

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
