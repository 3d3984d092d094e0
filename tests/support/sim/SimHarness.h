#pragma once

#include "platform/net/FakeNetworkMonitor.h"
#include "platform/base/RunLoop.h"
#include "tools/platform-sim/PlatformSimulator.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The platform simulator for tests, in-process on 127.0.0.1 with an
// ephemeral port (tests run in parallel, so never a fixed one).
//
//     SimHarness sim;                        // HTTP, pointed at host type 0
//     SimHarness sim({.tls = true});         // HTTPS, host type 4; the build's
//                                            // certificate, pinned by both
//                                            // "trust_server" and "test_server"
//     QVUrlManager::setHost(sim.hostType()); // then QVUrlManager's addresses
//                                            // (and the session layer) reach it
//     auto proxy = std::make_shared<QVHttpProxy>(sim.hostType() == 4);
//
// Script replies per command id ("login", "getMyAccount", the web path
// "start-queryMoney"), in this order of precedence:
//     sim->queueReply("login", {{"statusCode", -200}});   // one-shot, in order
//     sim->setHandler("login", [](const RecordedRequest& r) { return Json{...}; });
//     sim->setReply("login", {{"statusCode", 0}, {"sessionId", "s1"}});
//     sim.useDemoFixtures();                                // the demo's fixtures
// Faults per command: sim->setFault("login", Fault::closed()) and
// Fault::delayed(ms), httpStatus(500), withContentType("text/html"),
// notJson(), emptyBody(), foreignSession("other"); `.times = 1` limits one
// (but a closed connection needs `times` unset: the HTTP client retries a
// request once when a kept connection closes before the reply).
// Read what was sent: sim->requests("login"), sim->lastRequest("login")
// (path, headers, raw body, params = the parsed JSON or form body or query).
// Wait for replies with base::RunLoop::main().runUntil(cond, bound); every
// request the simulator records also wakes the main queue, so a condition on
// the simulator's records (waitForRequests) is seen at once.
// With QV_SIM_SHUFFLE=<seed> in the environment, each answer is held back
// for 0 to 40 ms drawn from the seed and the request's number, so answers on
// different connections arrive in orders an idle machine rarely gives.
//
// The network: the harness installs a FakeNetworkMonitor as the process's
// monitor (before the first QVHttpProxy is made, so make the harness first)
// and reports `networkStatus` (2, Wi-Fi, unless told otherwise; nullopt
// reports nothing, so the status stays unknown and requests get -2).
// setNetworkStatus() reports another status and runs the main queue until
// it is idle, so the report has been delivered. When the last harness alive
// goes, the settings it changed (the host and port of its host type) are read
// from the file again and a fresh fake monitor, which has reported nothing,
// replaces the used one: the next test finds the process as this one did.
class SimHarness {
public:
    struct Options {
        bool tls = false;
        // The host type pointed at the simulator: -1 picks 0 for HTTP and 4
        // for HTTPS (types 0-2 are plain HTTP, 3 and 4 HTTPS).
        std::int64_t hostType = -1;
        std::optional<std::int64_t> networkStatus = 2;
        // Another certificate and key for the server, by their name in the
        // certificates folder: "other", "misnamed" (default "server").
        std::string serverCertificate = "server";
        bool demoFixtures = false;
    };

    SimHarness();
    explicit SimHarness(Options options);
    ~SimHarness();
    SimHarness(const SimHarness&) = delete;
    SimHarness& operator=(const SimHarness&) = delete;

    PlatformSimulator& simulator() { return *simulator_; }
    PlatformSimulator* operator->() { return simulator_.get(); }

    std::int64_t hostType() const { return hostType_; }
    // Points another host type at the simulator (its scheme must match).
    void pointHostType(std::int64_t type);
    std::string baseUrl() const { return simulator_->baseUrl(); }
    // base URL + "message/" + command
    std::string commandUrl(const std::string& command) const;
    std::size_t useDemoFixtures();

    // The process's fake monitor, installed on first use (and afresh when
    // the last harness goes).
    static std::shared_ptr<net::FakeNetworkMonitor> network();
    // Starts the fake monitor when needed, reports the status and runs the
    // main queue until it is idle, so the report has been delivered.
    static void setNetworkStatus(std::int64_t status);

    // Waits (running the main queue) until the simulator has recorded at
    // least `count` requests; false when the bound passes first.
    bool waitForRequests(std::size_t count, base::Duration bound = base::RunLoop::kDefaultBound);

    // The folder where the build made the certificates and PKCS#12 files.
    static std::filesystem::path certificatesFolder();
    // The DER form of one of those certificates, by name ("server", "other",
    // "misnamed"); empty when it cannot be read.
    static std::vector<std::uint8_t> certificateDer(const std::string& name);
    static std::filesystem::path demoFixturesFolder();
    // The demo data's reply to a command ("getMyAccount"), to answer with it
    // from a handler or to change a field of it; throws when it cannot be read.
    static PlatformSimulator::Json demoFixture(const std::string& name);

private:
    std::unique_ptr<PlatformSimulator> simulator_;
    std::int64_t hostType_ = 0;
};

} // namespace sim
