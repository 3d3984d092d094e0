#include "platform/base/RunLoop.h"
#include "platform/ui/loading/FakeHttpsPreCheck.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <optional>

namespace ui {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpsPreCheck::Outcome;

std::vector<std::uint8_t> simulatorCertificateDer() {
    const std::string path = (sim::SimHarness::certificatesFolder() / "server.pem").string();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "r"), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (!cert) return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(i2d_X509(cert.get(), nullptr)));
    unsigned char* out = der.data();
    i2d_X509(cert.get(), &out);
    return der;
}

class HttpsPreCheckTest : public ::testing::Test {
protected:
    void TearDown() override { base::RunLoop::main().reset(); }

    std::optional<Outcome> run(HttpsPreCheck& check, const std::string& url) {
        std::optional<Outcome> outcome;
        check.start({url}, [&](Outcome o) { outcome = o; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 15s));
        return outcome;
    }

    sim::SimHarness sim{{.tls = true}};
    std::shared_ptr<net::HttpClient> client = std::make_shared<net::HttpClient>();
};

TEST_F(HttpsPreCheckTest, TellsATrustedServerFromAnUntrustedOne) {
    // The simulator's certificate is in no system trust store.
    auto system = std::make_shared<SystemHttpsPreCheck>(client);
    EXPECT_EQ(run(*system, sim.baseUrl() + "start-recharge"), Outcome::untrusted);

    auto trusting = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({simulatorCertificateDer()}));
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
    auto check = std::make_shared<SystemHttpsPreCheck>(client, net::TrustPolicy::pinned({simulatorCertificateDer()}));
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
