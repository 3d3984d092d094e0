#include "tests/support/sim/SimHarness.h"

#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"
#include "tests/support/sim/ReplyGate.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <memory>
#include <stdexcept>

namespace sim {

namespace {

// The process's fake monitor, and how many harnesses are alive (a test may
// make one inside another's).
std::shared_ptr<net::FakeNetworkMonitor>& fakeMonitor() {
    static std::shared_ptr<net::FakeNetworkMonitor> fake;
    return fake;
}
int liveHarnesses = 0;

// QV_SIM_SHUFFLE=<seed> holds each answer back for a while of its own
// (0 to 40 ms of real time, drawn from the seed and the request's number),
// so answers on different connections come in other orders than an idle
// machine gives them: a test that assumes one order fails on purpose.
std::optional<std::uint64_t> answerShuffle() {
    const char* seed = std::getenv("QV_SIM_SHUFFLE");
    std::uint64_t value = 0;
    if (!seed || !*seed) return std::nullopt;
    const auto [end, error] = std::from_chars(seed, seed + std::strlen(seed), value);
    if (error != std::errc{} || *end) return std::nullopt;
    return value;
}

std::chrono::milliseconds answerDelay(std::uint64_t seed, std::uint64_t sequence) {
    // splitmix64 of the pair: a spread of delays that one seed repeats.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL + sequence + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return std::chrono::milliseconds(z % 41);
}

void installFreshMonitor() {
    fakeMonitor() = std::make_shared<net::FakeNetworkMonitor>();
    net::NetworkMonitor::setShared(fakeMonitor());
}

} // namespace

SimHarness::SimHarness() : SimHarness(Options{}) {}

SimHarness::SimHarness(Options options) {
    ++liveHarnesses;
    network(); // installed before any transport takes the shared monitor
    SimulatorOptions simulatorOptions;
    simulatorOptions.tls = options.tls;
    simulatorOptions.certificate = certificatesFolder() / (options.serverCertificate + ".pem");
    simulatorOptions.key = certificatesFolder() / (options.serverCertificate + ".key");
    // Short, so that connections left open by a test end soon after it.
    simulatorOptions.keepAliveSeconds = 2;
    // A client starved of the processor on a loaded machine may take
    // seconds between the messages of its TLS handshake: only a hang drops it.
    simulatorOptions.readTimeoutSeconds = 60;
    simulator_ = std::make_unique<PlatformSimulator>(simulatorOptions);
    // Each request wakes the main queue, so runUntil() sees the simulator's
    // state change even when no reply is posted.
    simulator_->setRequestObserver([shuffle = answerShuffle()](const RecordedRequest& request) {
        base::RunLoop::main().async([] {});
        if (shuffle) std::this_thread::sleep_for(answerDelay(*shuffle, request.sequence));
    });
    if (!simulator_->start()) ADD_FAILURE() << "the platform simulator did not start";
    if (options.demoFixtures) useDemoFixtures();
    pointHostType(options.hostType >= 0 ? options.hostType : (options.tls ? 4 : 0));
    if (options.networkStatus) setNetworkStatus(*options.networkStatus);
}

SimHarness::~SimHarness() {
    ReplyGate::openAll();
    simulator_->stop();
    // The last harness of a test leaves the process as the test found it: a
    // monitor that has reported nothing, and the settings file's hosts.
    if (--liveHarnesses == 0) {
        installFreshMonitor();
        base::AppSettings::shared().reload();
    }
}

void SimHarness::pointHostType(std::int64_t type) {
    hostType_ = type;
    auto& settings = base::AppSettings::shared();
    const std::string key = "/hosts/" + std::to_string(type);
    settings.set(key + "/host", "127.0.0.1");
    settings.set(key + "/port", simulator_->port());
}

std::string SimHarness::commandUrl(const std::string& command) const {
    return simulator_->baseUrl() + "message/" + command;
}

std::size_t SimHarness::useDemoFixtures() {
    return simulator_->loadFixtures(demoFixturesFolder());
}

std::shared_ptr<net::FakeNetworkMonitor> SimHarness::network() {
    if (!fakeMonitor()) installFreshMonitor();
    return fakeMonitor();
}

void SimHarness::setNetworkStatus(std::int64_t status) {
    auto fake = network();
    fake->startMonitoring();
    fake->setStatus(status);
    base::RunLoop::main().runUntilIdle(); // reports are posted without delay
}

bool SimHarness::waitForRequests(std::size_t count, base::Duration bound) {
    return base::RunLoop::main().runUntil([&] { return simulator_->requestCount() >= count; }, bound);
}

std::filesystem::path SimHarness::certificatesFolder() {
    return QV_DEFAULT_CERTIFICATES_DIR;
}

std::vector<std::uint8_t> SimHarness::certificateDer(const std::string& name) {
    const std::string path = (certificatesFolder() / (name + ".pem")).string();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "r"), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (!cert) return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(i2d_X509(cert.get(), nullptr)));
    unsigned char* out = der.data();
    i2d_X509(cert.get(), &out);
    return der;
}

std::filesystem::path SimHarness::demoFixturesFolder() {
    return QV_DEMO_FIXTURES_DIR;
}

PlatformSimulator::Json SimHarness::demoFixture(const std::string& name) {
    std::ifstream in(demoFixturesFolder() / (name + ".json"));
    if (!in) throw std::runtime_error("no demo fixture " + name);
    return PlatformSimulator::Json::parse(in);
}

} // namespace sim
