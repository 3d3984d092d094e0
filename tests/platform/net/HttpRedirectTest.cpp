/*
 * Checks the HTTP client's redirect policy against a simulated server, where the /moved path
 * answers 301 toward a Location that each case sets. Each case sends one request through a shared
 * session and waits on the main run loop for the reply. Redirects must be followed only when the
 * request asks, and only to http addresses. A /loop that redirects to itself must end in a
 * connection error whose text mentions redirects.
 */
#include "platform/net/HttpSession.h"

#include "platform/base/RunLoop.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using base::RunLoop;
using net::HttpError;
using net::HttpRequest;
using net::HttpResponse;
using net::HttpSession;
using net::TrustPolicy;
using sim::PlatformSimulator;
using sim::SimHarness;
using namespace std::chrono_literals;

TEST(HttpClientRedirects, AreFollowedOnRequestToHttpAddressesOnly) {
    SimHarness sim;
    sim->setRawReply("target", PlatformSimulator::RawReply{200, "text/plain", "arrived", {}});
    // Redirects to itself, so following it never reaches a final reply and the client must give
    // up.
    sim->setRawReply("loop", PlatformSimulator::RawReply{302, "text/plain", "again", {{"Location", "/loop"}}});
    const std::string port = std::to_string(sim->port());
    const struct {
        const char* name;
        std::string location;
        bool follow;
        HttpError error;
        long status;
        std::string body;       // of the reply
        std::string errorText;  // a part of the client library's reason
    } cases[] = {
        {"not followed", "/target", false, HttpError::none, 301, "moved", ""},
        {"followed", "/target", true, HttpError::none, 200, "arrived", ""},
        {"to another scheme", "ftp://127.0.0.1:" + port + "/target", true, HttpError::connection, 301, "", "\"ftp\""},
        {"to a file", "file:///etc/hostname", true, HttpError::connection, 301, "", "\"file\""},
        {"endless", "/loop", true, HttpError::connection, 302, "", "redirects"},
    };
    HttpSession session(TrustPolicy::system());
    for (const auto& c : cases) {
        // Registered again for each case, replacing the previous reply, so one path can serve
        // every Location in the table.
        sim->setRawReply("moved", PlatformSimulator::RawReply{301, "text/plain", "moved", {{"Location", c.location}}});
        HttpRequest request;
        request.url = sim.baseUrl() + "moved";
        request.followRedirects = c.follow;
        std::optional<HttpResponse> response;
        session.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        // ASSERT stops the case if no reply arrived, so the dereferences below never touch an
        // empty optional.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); })) << c.name;
        EXPECT_EQ(response->error, c.error) << c.name << ": " << response->errorText;
        EXPECT_EQ(response->status, c.status) << c.name;
        if (c.error == HttpError::none) {
            EXPECT_EQ(response->body, c.body) << c.name;
        }
        // For the cases whose errorText is empty, find returns 0, so this check passes at once;
        // otherwise the refused scheme or the cause must appear in the client's reason.
        EXPECT_NE(response->errorText.find(c.errorText), std::string::npos) << c.name << ": " << response->errorText;
    }
}

} // namespace
