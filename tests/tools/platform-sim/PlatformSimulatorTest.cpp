/*
 * Drives a PlatformSimulator end to end over HTTP or HTTPS. Requests go out through an
 * HttpSession, and the main RunLoop is pumped until each callback hands back its response. The
 * fixture tests get a fresh SimHarness each. They call the simulator through sim_-> and use the
 * harness itself for baseUrl and waitForRequests. The free tests build their own harness with TLS
 * or the demo fixtures switched on. Together the tests pin down the order in which replies are
 * chosen, how requests are recorded, the built-in pages, faults and when they take hold, how
 * connections and TLS handshakes are served, and what the demo fixtures answer each of their
 * users.
 */
#include "tools/platform-sim/PlatformSimulator.h"

#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/net/HttpSession.h"
#include "tests/support/sim/SimHarness.h"
#include "tools/platform-sim/WebPages.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::RunLoop;
using net::HttpRequest;
using net::HttpResponse;
using nlohmann::json;
using sim::Fault;
using sim::RecordedRequest;
using sim::SimHarness;
using namespace std::chrono_literals;

// Each test gets its own simulator and session, so replies, faults and recorded requests never
// carry over from one test to the next.
class PlatformSimulatorTest : public ::testing::Test {
protected:
    // The path is relative to the harness's base URL, for example "message/login" or "page?s=A". A
    // Content-Type header goes out only with a non-empty body, so plain GETs carry none.
    HttpResponse send(const std::string& method, const std::string& path, const std::string& body = {},
                      const std::string& contentType = "application/json") {
        HttpRequest request;
        request.method = method;
        request.url = sim_.baseUrl() + path;
        request.body = body;
        if (!body.empty()) request.setHeader("Content-Type", contentType);
        return exchange(std::move(request));
    }
    // The callback fills a local optional that runUntil polls. If the bound runs out, the EXPECT
    // fails and a default HttpResponse comes back, so the caller's checks fail instead of reading
    // an empty optional.
    HttpResponse exchange(HttpRequest request) {
        std::optional<HttpResponse> response;
        session_.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        return response.value_or(HttpResponse{});
    }
    // Parsed without exceptions: a body that is not JSON gives a discarded value, so the test's
    // comparisons fail rather than throw.
    json replyOf(const HttpResponse& response) { return json::parse(response.body, nullptr, false); }

    SimHarness sim_;
    // Declared after sim_, so the session is destroyed before the simulator it talks to.
    net::HttpSession session_{net::TrustPolicy::system()};
};

// Traces the precedence from lowest to highest: 404, fixtures, a set reply, a handler, and queued
// replies used first in, first out. clearReplies then drops the set reply, the handler and the
// queue, leaving the fixtures.
TEST_F(PlatformSimulatorTest, RepliesInOrderOfPrecedenceOr404) {
    // With no fixture, reply or handler for the command, the simulator answers 404.
    EXPECT_EQ(send("POST", "message/login", "{}").status, 404);

    sim_->loadFixtures(SimHarness::demoFixturesFolder());
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["sessionId"], "demo-session-0001");
    sim_->setReply("login", {{"from", "set"}});
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["from"], "set");
    // The handler sees the parsed JSON body as params: the body {"n":"x"} gives name "x".
    sim_->setHandler("login", [](const RecordedRequest& r) {
        return json{{"from", "handler"}, {"name", r.params.value("n", "")}};
    });
    EXPECT_EQ(replyOf(send("POST", "message/login", R"({"n":"x"})"))["name"], "x");
    sim_->queueReply("login", {{"from", "first"}});
    sim_->queueReply("login", {{"from", "second"}});
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["from"], "first");
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["from"], "second");
    // Both queued replies are used up, so the handler answers again.
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["from"], "handler");
    // The fixtures answer afterwards, so the handler is gone along with the set reply.
    sim_->clearReplies();
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["sessionId"], "demo-session-0001");

    const HttpResponse response = send("POST", "message/login", "{}");
    // JSON replies name their charset in the content type.
    EXPECT_EQ(response.contentType, "application/json;charset=UTF-8");

    // A raw handler answers each request of its path as it reads it, before
    // a raw reply of the same path.
    sim_->setRawReply("page", {200, "text/html", "set", {}});
    // A path outside "message/" is matched as given, and its query string becomes params:
    // "page?s=A" gives s="A" and so the body "for A".
    sim_->setRawHandler("page", [](const RecordedRequest& r) {
        return sim::PlatformSimulator::RawReply{200, "text/html", "for " + r.params.value("s", ""), {}};
    });
    EXPECT_EQ(send("GET", "page?s=A").body, "for A");
    EXPECT_EQ(send("GET", "page?s=B").body, "for B");
    // Passing nullptr removes the raw handler, and the raw reply set earlier answers again.
    sim_->setRawHandler("page", nullptr);
    EXPECT_EQ(send("GET", "page?s=A").body, "set");
}

// The simulator's own addresses in its replies name it as the client
// reached it: a client set up for "localhost" trusts that name alone.
TEST_F(PlatformSimulatorTest, FillsItsBaseAddressWithTheHostTheClientUsed) {
    // The placeholder is filled anew for each request, from the address that request used.
    sim_->setReply("where", {{"url", "{{base}}static/a.png"}});
    // Same scheme and port as the serving address, with the host written as "localhost". The
    // scheme follows whether this simulator serves TLS.
    const std::string byName = std::string(sim_->tls() ? "https" : "http") + "://localhost:" + std::to_string(sim_->port()) + "/";
    struct Case {
        const char* what;
        std::string base;       // the request's address
        std::string hostHeader; // replaces the client's own when set
        std::string filled;
    };
    // The first two cases echo back the host the client used. In the third, a Host header that is
    // not a valid host is not copied into the reply; the serving address is used in its place.
    const std::vector<Case> cases{
        {"the address it serves on", sim_.baseUrl(), "", sim_.baseUrl()},
        {"its name", byName, "", byName},
        {"a Host header that is no host", sim_.baseUrl(), "a/b c", sim_.baseUrl()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.method = "POST";
        request.url = c.base + "message/where";
        request.body = "{}";
        // A set Host header replaces the one the client would derive from the URL.
        if (!c.hostHeader.empty()) request.setHeader("Host", c.hostHeader);
        EXPECT_EQ(replyOf(exchange(std::move(request))).value("url", ""), c.filled + "static/a.png");
    }
}

// One request of each kind is recorded: a JSON command, a form post, a GET with a query, and a
// body that does not parse.
TEST_F(PlatformSimulatorTest, RecordsCommandsFormsAndQueries) {
    sim_->setReply("getMyAccount", {{"statusCode", 0}});
    sim_->setReply("start-queryMoney", {{"AcctBal", 1}});
    // The command is taken from the path after "message/", and the JSON body becomes params.
    send("POST", "message/getMyAccount", R"({"messageId":"getMyAccount","sessionId":"s1"})");
    // A form body is decoded: "a%20b+c" gives "a b c", with %20 and '+' both becoming a space.
    send("POST", "start-queryMoney", "messageId=start-queryMoney&sessionId=a%20b+c",
         "application/x-www-form-urlencoded");
    // Query values stay text: transAmt is recorded as the string "100.000000", not as a number.
    send("GET", "start-recharge?sessionId=s1&transAmt=100.000000");
    // An unparseable body is still recorded, with null params and the raw text kept.
    send("POST", "message/broken", "{not json");

    const auto all = sim_->requests();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].command, "getMyAccount");
    EXPECT_EQ(all[0].params, (json{{"messageId", "getMyAccount"}, {"sessionId", "s1"}}));
    EXPECT_EQ(all[1].command, "start-queryMoney");
    EXPECT_EQ(all[1].params, (json{{"messageId", "start-queryMoney"}, {"sessionId", "a b c"}}));
    EXPECT_EQ(all[2].method, "GET");
    EXPECT_EQ(all[2].command, "start-recharge");
    EXPECT_EQ(all[2].params, (json{{"sessionId", "s1"}, {"transAmt", "100.000000"}}));
    EXPECT_TRUE(all[3].params.is_null());
    EXPECT_EQ(all[3].body, "{not json");
    // The recorded headers do not include a REMOTE_ADDR entry.
    EXPECT_FALSE(all[0].hasHeader("REMOTE_ADDR"));
    // With a command, requestCount counts only that command; without one, it counts every request.
    EXPECT_EQ(sim_->requestCount("getMyAccount"), 1u);
    sim_->clearRequests();
    EXPECT_EQ(sim_->requestCount(), 0u);
}

TEST_F(PlatformSimulatorTest, ServesThePlatformPagesWithTheirOutcomeLinks) {
    // No reply is set, yet start-recharge answers with a built-in HTML page.
    const HttpResponse recharge = send("GET", "start-recharge?sessionId=s1&transAmt=100.000000");
    EXPECT_EQ(recharge.status, 200);
    EXPECT_EQ(recharge.contentType, "text/html;charset=UTF-8");
    // The page's outcome links use the p2p scheme, one with status 1 and one with status -100.
    // Inside the HTML, the '&' between the query parameters is escaped as &amp;.
    EXPECT_NE(recharge.body.find("p2p://start-recharge?status=1&amp;message=%E5%85%85%E5%80%BC%E6%88%90%E5%8A%9F"),
              std::string::npos);
    EXPECT_NE(recharge.body.find("p2p://start-recharge?status=-100&amp;message="), std::string::npos);

    const HttpResponse agreement = send("GET", "debt/debtAgreementOut?sessionId=s1&loanInvestorId=7");
    EXPECT_NE(agreement.body.find("p2p://debt/debtAgreementOut?status=1"), std::string::npos);

    // Each static agreement page is served with its own title text in the body.
    for (const char* name : {"sytk", "ystk"}) {
        const HttpResponse page = send("GET", std::string("static/agreement/") + name + ".html");
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.body.find(name == std::string("sytk") ? "使用条款" : "隐私条款"), std::string::npos);
    }
    EXPECT_EQ(send("GET", "nothing-here").status, 404);
    // All five HTML-special characters are escaped, the apostrophe as a numeric reference.
    EXPECT_EQ(sim::WebPages::htmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

TEST_F(PlatformSimulatorTest, FaultsChangeTheReplyForTheirCommandOnly) {
    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "mine"}});
    sim_->setReply("other", {{"statusCode", 0}});

    // A foreign session id replaces only the reply's "sessionId". The other command, with no
    // fault, still answers 200.
    sim_->setFault("login", Fault::foreignSession("theirs"));
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["sessionId"], "theirs");
    EXPECT_EQ(send("POST", "message/other", "{}").status, 200);

    // One fault can change the status, content type and body together. times = 1 makes it lapse
    // after one request.
    Fault combined = Fault::httpStatus(500);
    combined.contentType = "text/html";
    combined.body = "<html>oops</html>";
    combined.times = 1;
    sim_->setFault("login", combined);
    const HttpResponse faulty = send("POST", "message/login", "{}");
    EXPECT_EQ(faulty.status, 500);
    EXPECT_EQ(faulty.contentType, "text/html");
    EXPECT_EQ(faulty.body, "<html>oops</html>");
    EXPECT_EQ(replyOf(send("POST", "message/login", "{}"))["sessionId"], "mine") << "applied once only";

    // An empty-body fault keeps status 200 and sends no bytes.
    sim_->setFault("login", Fault::emptyBody());
    const HttpResponse empty = send("POST", "message/login", "{}");
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());

    // This close has no count, so it holds for the client's retry as well. The client ends up with
    // a connection error and status 0.
    sim_->setFault("login", Fault::closed());
    const HttpResponse closed = send("POST", "message/login", "{}");
    EXPECT_EQ(closed.error, net::HttpError::connection);
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(send("POST", "message/other", "{}").status, 200) << "other connections live on";

    sim_->clearFaults();
    EXPECT_EQ(send("POST", "message/login", "{}").status, 200);
}

// A test that has seen a request arrive and then queues a reply or sets a
// fault speaks of the next request: the one on its way keeps its answer even
// when it is still being served.
TEST_F(PlatformSimulatorTest, WhatAnswersARequestIsSettledWhenItIsRecorded) {
    // The 500 ms delay keeps the first request in flight while the test changes the queue and the
    // fault.
    sim_->setReply("slow", {{"from", "set"}});
    sim_->setFault("slow", Fault::delayed(500ms));
    std::optional<HttpResponse> first;
    HttpRequest request;
    request.method = "POST";
    request.url = sim_.baseUrl() + "message/slow";
    request.body = "{}";
    // Sent without pumping the run loop. waitForRequests blocks until the simulator has recorded
    // it, so the changes below come after that point.
    session_.dataTask(request, [&](HttpResponse r) { first = std::move(r); });
    ASSERT_TRUE(sim_.waitForRequests(1));
    sim_->queueReply("slow", {{"from", "queued"}});
    sim_->setFault("slow", Fault::httpStatus(500));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return first.has_value(); }));
    // The first request keeps the set reply and the status in force when it was recorded.
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(replyOf(*first)["from"], "set");

    const HttpResponse second = send("POST", "message/slow", "{}");
    // The second request takes both the queued reply and the 500 status: the status fault does not
    // replace the JSON body.
    EXPECT_EQ(second.status, 500);
    EXPECT_EQ(replyOf(second)["from"], "queued");
    // The queued reply was used once, so the set reply answers again.
    EXPECT_EQ(replyOf(send("POST", "message/slow", "{}"))["from"], "set");
}

// A 120 s delay stands for a reply that would outlast the test. Stopping the simulator has to cut
// it short, well within 30 s.
TEST_F(PlatformSimulatorTest, ADelayedReplyEndsWhenTheSimulatorStops) {
    sim_->setReply("slow", {{"statusCode", 0}});
    sim_->setFault("slow", Fault::delayed(120s));
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.method = "POST";
    request.url = sim_.baseUrl() + "message/slow";
    session_.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
    ASSERT_TRUE(sim_.waitForRequests(1));
    const auto started = std::chrono::steady_clock::now();
    sim_->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
    // Cut off before its reply, the request ends with anything but 200, whether an error or
    // another status.
    EXPECT_NE(response->status, 200);
}

// Every open connection is served at once, however many there are: kept
// alive between requests or waiting in a slow handler, none holds back a new
// one (whose TLS handshake would otherwise go unanswered until another
// connection closed).
TEST(PlatformSimulator, ServesEveryOpenConnectionAtOnce) {
    // Twenty-four simultaneous TLS connections, each held inside the handler until all of them
    // have arrived.
    constexpr int connections = 24;
    SimHarness sim({.tls = true});
    std::mutex mutex;
    std::condition_variable arrivals;
    int waiting = 0;
    // Each handler counts itself in, wakes the others, then waits for the rest. It answers
    // statusCode 0 only if all 24 were inside the handler at the same time.
    sim->setHandler("hold", [&](const RecordedRequest&) {
        std::unique_lock lock(mutex);
        ++waiting;
        arrivals.notify_all();
        // wait_for with a predicate returns the predicate's value when it ends. A connection held
        // back behind the others therefore makes the early handlers time out and answer 1.
        const bool all = arrivals.wait_for(lock, base::RunLoop::kDefaultBound, [&] { return waiting >= connections; });
        return json{{"statusCode", all ? 0 : 1}};
    });
    // The session trusts only the harness's server certificate, pinned.
    net::HttpSession session(net::TrustPolicy::pinned({SimHarness::certificateDer("server")}));
    auto burst = [&] {
        int answered = 0;
        int allTogether = 0;
        // The requests all go out before the run loop is pumped, so the session opens them side by
        // side.
        for (int i = 0; i < connections; ++i) {
            HttpRequest request;
            request.method = "POST";
            request.url = sim.commandUrl("hold");
            session.dataTask(request, [&](HttpResponse r) {
                ++answered;
                // A reply counts only with status 200 and statusCode 0. A missing statusCode reads
                // as -1.
                if (r.status == 200 && json::parse(r.body, nullptr, false).value("statusCode", -1) == 0) ++allTogether;
            });
        }
        // The 60 s bound covers handlers that wait their full default bound before answering.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered == connections; }, 60s));
        return allTogether;
    };

    EXPECT_EQ(burst(), connections) << "the waiting handlers held back the other connections";
    // Again, while the client keeps the first burst's connections alive: the
    // idle ones are used again, and the new ones are not held back by them.
    {
        // The handlers read waiting under the same mutex, so it is reset under the lock before the
        // second burst.
        std::lock_guard lock(mutex);
        waiting = 0;
    }
    EXPECT_EQ(burst(), connections) << "the idle kept-alive connections held back the new ones";
}

TEST(PlatformSimulator, CountsTlsHandshakesPerConnectionAndResumedSessions) {
    SimHarness sim({.tls = true});
    sim->setReply("login", {{"statusCode", 0}});
    // The certificate is read from the .p12 file and imported with the passphrase kept in the app
    // settings. The session pins exactly that certificate.
    std::ifstream in(SimHarness::certificatesFolder() / "test_server.p12", std::ios::binary);
    const std::vector<std::uint8_t> p12((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto imported = crypto::Pkcs12::import(p12, base::AppSettings::shared().text("/certificatePassphrase"));
    ASSERT_EQ(imported.status, crypto::Pkcs12::ok);
    net::HttpSession session(net::TrustPolicy::pinned({imported.item.certificateDer}));
    auto post = [&] {
        std::optional<HttpResponse> response;
        HttpRequest request;
        request.method = "POST";
        request.url = sim.commandUrl("login");
        session.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        return response.value_or(HttpResponse{});
    };

    EXPECT_EQ(post().status, 200);
    EXPECT_EQ(post().status, 200);
    // Two requests on one kept-alive connection need a single handshake.
    EXPECT_EQ(sim->tlsHandshakes(), 1u);
    // A kept connection that closes before any reply byte is retried once on
    // a new connection (the client library's rule), so a one-time close goes
    // unnoticed but for the second request and the second handshake.
    Fault once = Fault::closed();
    once.times = 1;
    sim->setFault("login", once);
    EXPECT_EQ(post().status, 200);
    // Four requests reached the simulator: the two earlier posts, the attempt that was closed, and
    // its retry.
    EXPECT_EQ(sim->requestCount("login"), 4u);
    EXPECT_EQ(sim->tlsHandshakes(), 2u) << "a new connection after the closed one";
    EXPECT_EQ(sim->tlsResumptions(), 1u) << "resuming the shared TLS session";
}

TEST(PlatformSimulator, RefusesToStartWithoutItsCertificate) {
    // Certificate and key paths that do not exist.
    sim::SimulatorOptions options;
    options.tls = true;
    options.certificate = "/nonexistent.pem";
    options.key = "/nonexistent.key";
    sim::PlatformSimulator simulator(options);
    // start fails rather than serving without TLS, and the simulator reports that it is not
    // running.
    EXPECT_FALSE(simulator.start());
    EXPECT_FALSE(simulator.isRunning());
}

TEST(PlatformSimulator, TheDemoFixturesAnswerLoginAndTheHomePage) {
    SimHarness sim({.demoFixtures = true});
    net::HttpSession session(net::TrustPolicy::system());
    for (const char* command : {"login", "getMyAccount", "getBannerList", "searchInvestList", "searchDebtList",
                                "checkVersion", "getIdForNewCompanyNotice", "getUnReadMessageCount", "sendDataLog",
                                "sendLoginDataLog"}) {
        std::optional<HttpResponse> response;
        HttpRequest request;
        request.method = "POST";
        request.url = sim.commandUrl(command);
        // The same body goes to every command, giving the paged commands an index and page number
        // to match against.
        request.body = R"({"isindex":0,"pageno":1})";
        session.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        // ASSERT stops at the first command that gets no response at all.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        EXPECT_EQ(response->status, 200) << command;
        const json reply = json::parse(response->body, nullptr, false);
        // The default of -1 makes a reply without statusCode fail.
        EXPECT_EQ(reply.value("statusCode", -1), 0) << command;
    }
}

// The demo's second user (13700000000) has figures and lists of his own,
// empty where he has none: what his session asks is never answered with
// the demo user's account.
TEST(PlatformSimulator, TheSecondDemoUserIsAnsweredFromHisOwnFixtures) {
    SimHarness sim({.demoFixtures = true});
    net::HttpSession session(net::TrustPolicy::system());
    // Adds the given sessionId to the params. Returns a discarded JSON value when there is no
    // response or the body is not JSON.
    auto reply = [&](const std::string& command, json params, const std::string& sessionId) {
        HttpRequest request;
        request.method = "POST";
        params["sessionId"] = sessionId;
        if (command == "start-queryMoney") { // the balance is a form post
            request.url = sim.baseUrl() + command;
            request.body = "messageId=start-queryMoney&sessionId=" + sessionId;
            request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        } else {
            request.url = sim.commandUrl(command);
            request.body = params.dump();
            request.setHeader("Content-Type", "application/json");
        }
        std::optional<HttpResponse> response;
        session.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        return json::parse(response ? response->body : "", nullptr, false);
    };
    struct Case {
        const char* command;
        json params;
        const char* key;
        json secondUsers;
    };
    // Each case names a command, its params, a key, and the second user's value for that key. The
    // demo user's value must differ from it.
    const std::vector<Case> cases{
        {"getMyAccount", json::object(), "balamount", 0},
        {"start-queryMoney", json::object(), "AvlBal", 0.0},
        {"searchMoneyRecordList", {{"recordtype", 0}, {"timetype", 4}, {"pageno", 1}}, "totalrows", 0},
        {"searchMoneyRecordList", {{"recordtype", 1}, {"timetype", 2}, {"pageno", 1}}, "moneyRecordList", json::array()},
        {"getUserScore", json::object(), "totalpoints", 0},
        {"getScoreList", {{"pageno", 1}}, "totalrows", 0},
        {"searchMyInvestList", {{"searchtype", 2}, {"pageno", 1}}, "totalrows", 0},
        {"searchMyDebtList", {{"searchtype", 0}, {"pageno", 1}}, "totalrows", 0},
        {"getRedMoneyList", {{"redtype", 20}, {"pageno", 1}}, "totalrows", 0},
        {"getRedMoneyList", {{"redtype", 50}, {"pageno", 1}}, "totalrows", 0},
        {"searchInvestRedMoneyList", {{"loanid", 1000}}, "investRedMoneyList", json::array()},
        {"getMessageInfoList", {{"pageno", 1}}, "totalrows", 0},
        {"getUnReadMessageCount", json::object(), "count", 0},
        {"getInviteCode", {{"type", 1}}, "code", sim.baseUrl() + "static/invite.html?code=DEMO10002"},
        {"getInviteFriendList", json::object(), "invitenum", 0},
        {"getInviteFriendList", json::object(), "inviteFriendList", json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params.dump());
        const json second = reply(c.command, c.params, "demo-session-0002");
        // Here a missing statusCode defaults to 0 and passes; only a non-zero code fails.
        EXPECT_EQ(second.value("statusCode", 0), 0);
        // A missing key reads as null, which never equals the expected values.
        EXPECT_EQ(second.value(c.key, json()), c.secondUsers);
        EXPECT_NE(reply(c.command, c.params, "demo-session-0001").value(c.key, json()), c.secondUsers)
            << "the demo user has his own";
    }
    // What every user sees alike is the common reply.
    EXPECT_EQ(reply("searchInvestList", {{"isindex", 0}}, "demo-session-0002"),
              reply("searchInvestList", {{"isindex", 0}}, "demo-session-0001"));
}

// The demo's pictures, pages and documents are served by the simulator at
// the address it runs on, whatever its port: the fixtures' placeholder is
// filled with it, and the files are in the fixture folder's static folder.
TEST(PlatformSimulator, TheDemoNamesItsOwnAddressAndServesItsFiles) {
    SimHarness sim({.demoFixtures = true});
    net::HttpSession session(net::TrustPolicy::system());
    // Takes full URLs, because the addresses come back from the fixtures already filled in.
    auto send = [&](const std::string& method, const std::string& url, const std::string& body = {}) {
        HttpRequest request;
        request.method = method;
        request.url = url;
        request.body = body;
        std::optional<HttpResponse> response;
        session.dataTask(request, [&](HttpResponse r) { response = std::move(r); });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return response.has_value(); }));
        return response.value_or(HttpResponse{});
    };
    auto reply = [&](const std::string& command, const std::string& body) {
        return json::parse(send("POST", sim.commandUrl(command), body).body, nullptr, false);
    };

    // Collects the addresses the fixture replies point to: banners, score goods, loan documents,
    // the version link and the invite picture.
    std::vector<std::string> addresses;
    for (const auto& banner : reply("getBannerList", "{}").value("bannerList", json::array()))
        addresses.push_back(banner.value("bannerurl", ""));
    for (const auto& goods : reply("getScoreGoodsList", "{}").value("scoreGoodsList", json::array()))
        addresses.push_back(goods.value("picpath", ""));
    for (const auto& file : reply("getProdectDescByLoanid", R"({"loanid":1000,"type":"E"})").value("loanProjectDocList", json::array()))
        addresses.push_back(file.value("path", ""));
    addresses.push_back(reply("checkVersion", "{}").value("url", ""));
    addresses.push_back(reply("getInviteCode", R"({"type":1})").value("picName", ""));
    // There must be at least eight, so a fixture that lost its lists does not pass unchecked.
    ASSERT_GE(addresses.size(), 8u);

    const std::string base = sim->baseUrl();
    // The store page that scripts/run gives the client as its store link.
    addresses.push_back(base + "static/store/index.html");
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // rfind(base, 0) == 0 means the address starts with the base, including its port.
        ASSERT_EQ(address.rfind(base, 0), 0u) << "not on " << base;
        const HttpResponse file = send("GET", address);
        EXPECT_EQ(file.status, 200);
        EXPECT_FALSE(file.body.empty());
        const std::string& type = file.contentType;
        // The expected type follows the extension: .png is image/png, .pdf is application/pdf, and
        // anything else is text/html.
        const bool picture = address.ends_with(".png"), document = address.ends_with(".pdf");
        EXPECT_EQ(type.rfind(picture ? "image/png" : document ? "application/pdf" : "text/html", 0), 0u) << type;
    }

    // Nothing outside the static folder, and nothing that is not there.
    for (const char* path : {"static/../getBannerList.json", "static/%2e%2e/login.json", "static/banner/9.png"})
        EXPECT_EQ(send("GET", base + path).status, 404) << path;
}

} // namespace
