#include "tests/support/sim/SimHarness.h"

#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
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
    simulator_->setRequestObserver([](const RecordedRequest&) { base::RunLoop::main().async([] {}); });
    if (!simulator_->start()) ADD_FAILURE() << "the platform simulator did not start";
    if (options.demoFixtures) useDemoFixtures();
    pointHostType(options.hostType >= 0 ? options.hostType : (options.tls ? 4 : 0));
    if (options.networkStatus) setNetworkStatus(*options.networkStatus);
}

SimHarness::~SimHarness() {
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
