/*
 * Tests the JSON transport against the simulator. The fixture points the URL manager at the
 * simulator's host type and builds a proxy. Its helpers send one post, get or form post and spin
 * the main run loop until a ProxyOutcome records the answer. The checks cover request method,
 * path, body and headers, how replies and faults map to codes 0, -1, -2 and -5, the reply size
 * cap, timeouts, the shared network monitor and certificate pinning over HTTPS. Pinning tests
 * select resources through the QV_CERTIFICATES environment variable, which is set only around the
 * proxy constructors.
 */
#include "core/transport/QVHttpProxy.h"

#include "tests/support/LogCapture.h"
#include "core/foundation/NSDictionaryJSON.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using base::RunLoop;
using nlohmann::json;
using sim::Fault;
using sim::SimHarness;
using namespace std::chrono_literals;

// Defaults to code 99, which no test expects, so a wait that times out cannot pass as a real
// answer.
struct Answer {
    std::int32_t code = 99;
    json reply;
};

// Collects the answer of one request.
class ProxyOutcome {
public:
    // The closure captures this, so either the ProxyOutcome outlives the request or the proxy must
    // drop the reply, as AReplyAfterTheProxyIsGoneIsDropped checks.
    QVHttpProxy::Result block() {
        return [this](std::int32_t code, const json& reply) {
            answer_ = Answer{code, reply};
            ++calls_;
        };
    }
    bool arrived() const { return answer_.has_value(); }
    Answer wait() {
        // EXPECT rather than ASSERT, so a helper returning Answer can report a timeout and still
        // return the default.
        EXPECT_TRUE(RunLoop::main().runUntil([this] { return arrived(); }));
        return answer_.value_or(Answer{});
    }
    int calls() const { return calls_; }

private:
    std::optional<Answer> answer_;
    int calls_ = 0;
};

// The simulator pointed at a host type, with the network up.
class QVHttpProxyTest : public ::testing::Test {
protected:
    // The URL manager is pointed at the simulator before the proxy is built. Host type 4 builds
    // the proxy with the production flag, and any other type without it.
    explicit QVHttpProxyTest(SimHarness::Options options = {}) : sim_(options) {
        QVUrlManager::setHost(sim_.hostType());
        proxy_ = std::make_shared<QVHttpProxy>(sim_.hostType() == 4);
    }
    // Command ids go under the protocol URL; the login test shows this reaching the path
    // /message/<id>.
    std::string command(const std::string& id) const { return QVUrlManager::getProtocolUrl() + id; }
    // Form posts use the base URL, which reaches the path /<path>.
    std::string web(const std::string& path) const { return QVUrlManager::getBaseUrl() + path; }

    Answer post(const std::string& id, const json& params = json::object()) {
        ProxyOutcome outcome;
        proxy_->post(command(id), params, outcome.block());
        return outcome.wait();
    }
    Answer get(const std::string& id) {
        ProxyOutcome outcome;
        proxy_->get(command(id), outcome.block());
        return outcome.wait();
    }
    Answer postString(const std::string& path, const json& params = json::object()) {
        ProxyOutcome outcome;
        proxy_->postString(web(path), params, outcome.block());
        return outcome.wait();
    }

    SimHarness sim_;
    std::shared_ptr<QVHttpProxy> proxy_;
};

TEST_F(QVHttpProxyTest, PostsPrettyJsonWithTheAppsHeaders) {
    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "s-1"}});
    // A non-ASCII login name checks that Content-Length counts bytes.
    const json params{{"messageId", "login"}, {"loginname", "张三"}, {"ostype", 1}};

    const Answer answer = post("login", params);

    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.reply, (json{{"statusCode", 0}, {"sessionId", "s-1"}}));
    const auto request = sim_->lastRequest("login");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/message/login");
    // The body must be exactly the app's own JSON serialization, which pretty-prints.
    EXPECT_EQ(request->body, NSDictionaryJSON::jsonToString(params).value());
    EXPECT_NE(request->body.find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_EQ(request->params, params);
    EXPECT_EQ(request->header("User-Agent"), "iPhone");
    EXPECT_EQ(request->header("Content-Type"), "application/json;charset=UTF-8");
    // Bytes, not characters: each of "张三" is three bytes in UTF-8.
    const auto characters = std::count_if(request->body.begin(), request->body.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    EXPECT_EQ(request->header("Content-Length"), std::to_string(request->body.size()));
    // Each such character is one lead byte plus two continuation bytes. Two of them therefore make
    // the body four bytes longer than its character count.
    EXPECT_EQ(request->body.size(), static_cast<std::size_t>(characters) + 4);
}

TEST_F(QVHttpProxyTest, GetsWithTheAppsHeadersAndNoBody) {
    sim_->setReply("getSomething", {{"statusCode", 0}, {"n", 1}});
    const Answer answer = get("getSomething");
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.reply["n"], 1);
    const auto request = sim_->lastRequest("getSomething");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->header("User-Agent"), "iPhone");
    // A GET with no body carries no Content-Type.
    EXPECT_FALSE(request->hasHeader("Content-Type"));
    EXPECT_TRUE(request->body.empty());
}

TEST_F(QVHttpProxyTest, FormPostsTheFieldsWithTheClientsDefaults) {
    sim_->setReply("start-queryMoney", {{"AcctBal", "100.00"}});
    // The space in a value checks the percent-encoding.
    const Answer answer = postString("start-queryMoney", {{"messageId", "start-queryMoney"}, {"sessionId", "s 1"}});
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.reply["AcctBal"], "100.00");
    const auto request = sim_->lastRequest("start-queryMoney");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "/start-queryMoney");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded");
    // The space is sent as %20, not +.
    EXPECT_EQ(request->body, "messageId=start-queryMoney&sessionId=s%201");
    EXPECT_EQ(request->params, (json{{"messageId", "start-queryMoney"}, {"sessionId", "s 1"}}));
    // Form posts do not carry the app's User-Agent, unlike post and get.
    EXPECT_NE(request->header("User-Agent"), "iPhone");
}

struct ReplyCase {
    const char* name;
    Fault fault;
    std::int32_t post; // also the GET's code
    // The form post can differ from the JSON post: it may succeed on a reply the JSON post
    // rejects.
    std::int32_t postString;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class QVHttpProxyReplies : public QVHttpProxyTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(QVHttpProxyReplies, MapTheReplyToTheTransportCode) {
    const ReplyCase& c = GetParam();
    for (const char* id : {"cmd", "start-queryMoney"}) {
        sim_->setReply(id, {{"statusCode", 0}});
        sim_->setFault(id, c.fault);
    }
    const Answer posted = post("cmd");
    EXPECT_EQ(posted.code, c.post);
    // A reply object comes back only with code 0.
    EXPECT_EQ(posted.reply.is_null(), c.post != 0);
    const Answer got = get("cmd");
    EXPECT_EQ(got.code, c.post);
    const Answer form = postString("start-queryMoney");
    EXPECT_EQ(form.code, c.postString);
    // Where the form post accepts a reply the JSON post rejects, it succeeds with no reply object.
    if (c.postString == 0 && c.post != 0) {
        EXPECT_TRUE(form.reply.is_null());
    }
}

// Empty, blank, null and 204 bodies give -1 to JSON requests but 0 to form posts; the 204 fault
// has its body cleared so there is nothing to parse. text/javascript and text/json are read as
// JSON. HTML, non-JSON text, statuses 500 and 302, and a closed connection give -5 to all three
// calls.
INSTANTIATE_TEST_SUITE_P(
    Faults, QVHttpProxyReplies,
    ::testing::Values(ReplyCase{"plainReply", Fault{}, 0, 0},
                      ReplyCase{"emptyBody", Fault::emptyBody(), -1, 0},
                      ReplyCase{"oneBlank", Fault::withBody(" "), -1, 0},
                      ReplyCase{"jsonNull", Fault::withBody("null"), -1, 0},
                      ReplyCase{"textJavascript", Fault::withContentType("text/javascript"), 0, 0},
                      ReplyCase{"textJson", Fault::withContentType("text/json; charset=GBK"), 0, 0},
                      ReplyCase{"textHtml", Fault::withContentType("text/html"), -5, -5},
                      ReplyCase{"notJson", Fault::notJson(), -5, -5},
                      ReplyCase{"status500", Fault::httpStatus(500), -5, -5},
                      ReplyCase{"status302", Fault::httpStatus(302), -5, -5},
                      ReplyCase{"status204", [] { Fault f = Fault::httpStatus(204); f.body = ""; return f; }(), -1, 0},
                      ReplyCase{"closedConnection", Fault::closed(), -5, -5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QVHttpProxyTest, AReplyOverTheCapIsAFailureWithAWarning) {
    // The padding alone is the given length, so the 25 bytes of JSON around it take the whole
    // reply over that length.
    const auto reply = [](std::size_t padding) {
        return R"({"statusCode":0,"pad":")" + std::string(padding, 'x') + R"("})";
    };
    for (const char* id : {"cmd", "start-queryMoney"}) {
        sim_->setReply(id, {{"statusCode", 0}});
        sim_->setFault(id, Fault::withBody(reply(QVHttpProxy::maxReplyBytes)));
    }
    // Capture starts here, so only these three requests' warnings are in the text.
    LogCapture log;
    EXPECT_EQ(post("cmd").code, -5);
    EXPECT_EQ(get("cmd").code, -5);
    EXPECT_EQ(postString("start-queryMoney").code, -5);
    const std::string lines = log.take();
    // The expected warning spells the cap out as 4194304 bytes and ends with the request's full
    // URL and a newline.
    for (const std::string& url : {command("cmd"), web("start-queryMoney")})
        EXPECT_NE(lines.find("[W] Reply larger than 4194304 bytes dropped: " + url + "\n"), std::string::npos) << lines;

    // A large reply within the cap is read.
    sim_->setFault("cmd", Fault::withBody(reply(QVHttpProxy::maxReplyBytes - 64)));
    // With 64 bytes less padding, the reply is maxReplyBytes − 64 + 25, 39 bytes under the cap, so
    // it is parsed and the padding survives whole.
    const Answer answer = post("cmd");
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.reply["pad"].get_ref<const std::string&>().size(), QVHttpProxy::maxReplyBytes - 64);
}

TEST_F(QVHttpProxyTest, ATimeOutIsAFailure) {
    // The default is 20 s. It is shortened to 200 ms so the 120 s delay ends in failure well
    // within the 30 s bound checked below.
    EXPECT_EQ(QVHttpProxy::defaultTimeoutInterval, 20s);
    sim_->setReply("slow", {{"statusCode", 0}});
    sim_->setFault("slow", Fault::delayed(120s));
    proxy_->setTimeoutInterval(200ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(post("slow").code, -5);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST_F(QVHttpProxyTest, ParametersWithoutAJsonFormFailWithoutBeingSent) {
    ProxyOutcome outcome;
    // These parameters cannot be turned into JSON text, so nothing is sent.
    proxy_->post(command("login"), json{{"loginname", std::string("\xff\xfe")}}, outcome.block());
    // Checked before waiting: even this local failure must not call the block from inside post.
    EXPECT_FALSE(outcome.arrived()) << "answered on the main queue like any failure";
    EXPECT_EQ(outcome.wait().code, -5);
    EXPECT_EQ(sim_->requestCount(), 0u);
}

TEST_F(QVHttpProxyTest, AReplyAfterTheProxyIsGoneIsDropped) {
    sim_->setReply("slow", {{"statusCode", 0}});
    sim_->setFault("slow", Fault::delayed(300ms));
    ProxyOutcome outcome;
    proxy_->post(command("slow"), json::object(), outcome.block());
    ASSERT_TRUE(sim_.waitForRequests(1));
    // Dropping the only shared_ptr destroys the proxy while the 300 ms delay is in flight.
    proxy_.reset();
    // Runs the loop for twice the delay, by which time the reply would have been delivered.
    RunLoop::main().runUntil([] { return false; }, 600ms);
    EXPECT_EQ(outcome.calls(), 0);
}

TEST_F(QVHttpProxyTest, TheMonitorMapsUnknownStatusesAndGatesEveryRequest) {
    // The monitor is the process's and outlives this test: its handler must
    // not reach into this frame.
    auto seen = std::make_shared<std::vector<std::int64_t>>();
    proxy_->startMonitor([seen](std::int64_t status) { seen->push_back(status); });
    sim_->setReply("cmd", {{"statusCode", 0}});

    // Statuses 3 and 7 are unknown and reported to the handler as -1, while 0 and -1 pass through
    // unchanged. None of the four counts as available.
    for (std::int64_t status : {3, 7, 0, -1}) {
        SimHarness::setNetworkStatus(status);
        EXPECT_FALSE(proxy_->isNetworkAvailable()) << status;
        ProxyOutcome posted, got, form;
        proxy_->post(command("cmd"), json::object(), posted.block());
        proxy_->get(command("cmd"), got.block());
        proxy_->postString(web("cmd"), json::object(), form.block());
        // Answered at once, on the caller's thread, before anything is sent.
        for (ProxyOutcome* outcome : {&posted, &got, &form}) {
            ASSERT_TRUE(outcome->arrived()) << status;
            // wait returns at once here, since the answer is already in; -2 marks the missing
            // network.
            EXPECT_EQ(outcome->wait().code, -2);
            EXPECT_TRUE(outcome->wait().reply.is_null());
        }
    }
    EXPECT_EQ(*seen, (std::vector<std::int64_t>{-1, -1, 0, -1}));

    // Status 1 counts as available and reaches the handler unchanged.
    SimHarness::setNetworkStatus(1);
    EXPECT_TRUE(proxy_->isNetworkAvailable());
    EXPECT_EQ(seen->back(), 1);
    // None of the gated requests reached the simulator.
    EXPECT_EQ(sim_->requestCount(), 0u);
    EXPECT_EQ(post("cmd").code, 0);
    EXPECT_EQ(sim_->requestCount(), 1u);

    // A second transport reads the same shared monitor.
    QVHttpProxy second(false);
    // A proxy built after status 1 was reported sees it, since the monitor is shared.
    EXPECT_TRUE(second.isNetworkAvailable());
    proxy_->stopMonitor();
}

class QVHttpProxyBeforeTheFirstReport : public QVHttpProxyTest {
protected:
    // No status has been reported yet, which tests the state before the monitor's first report.
    QVHttpProxyBeforeTheFirstReport() : QVHttpProxyTest({.networkStatus = std::nullopt}) {}
};

TEST_F(QVHttpProxyBeforeTheFirstReport, AnswersNoNetworkSynchronouslyAndSendsNothing) {
    sim_->setReply("login", {{"statusCode", 0}});
    EXPECT_FALSE(proxy_->isNetworkAvailable());
    ProxyOutcome outcome;
    proxy_->post(command("login"), json{{"messageId", "login"}}, outcome.block());
    ASSERT_TRUE(outcome.arrived());
    EXPECT_EQ(outcome.wait().code, -2);
    // Runs the loop for 200 ms to show that nothing is sent or answered again later.
    RunLoop::main().runUntil([] { return false; }, 200ms);
    EXPECT_EQ(sim_->requestCount(), 0u);
    EXPECT_EQ(outcome.calls(), 1);
}

class QVHttpProxyHttps : public QVHttpProxyTest {
protected:
    QVHttpProxyHttps() : QVHttpProxyTest({.tls = true}) {}
};

TEST_F(QVHttpProxyHttps, ThePinnedCertificateIsAcceptedOverOneConnection) {
    // Confirms the TLS option gave an https base URL.
    ASSERT_EQ(QVUrlManager::getBaseUrl().rfind("https://", 0), 0u);
    sim_->setReply("login", {{"statusCode", 0}});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post("login").code, 0);
    sim_->setReply("start-queryMoney", {{"AcctBal", 1}});
    EXPECT_EQ(postString("start-queryMoney").code, 0);
    // Four requests share one TLS handshake, so the pinned connection is reused.
    EXPECT_EQ(sim_->tlsHandshakes(), 1u);
}

TEST_F(QVHttpProxyHttps, EachProxyPinsItsOwnResource) {
    // The two resources hold different certificates, so only the proxy that
    // reads the one holding the server's own reaches it.
    struct Case {
        const char* testServer;  // copied in as test_server.p12
        const char* trustServer; // copied in as trust_server.p12
        std::int32_t testProxy;
        std::int32_t productionProxy;
    };
    const Case cases[] = {
        {"trust_server.p12", "other.p12", 0, -5},
        {"other.p12", "trust_server.p12", -5, 0},
    };
    // Both the simulator and the URL manager move to host type 3, so the URLs below reach the
    // simulator.
    sim_.pointHostType(3);
    QVUrlManager::setHost(3);
    sim_->setReply("login", {{"statusCode", 0}});
    const auto folder = base::AppFolders::tmp() / "pinned-resources";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testServer);
        std::filesystem::create_directories(folder);
        const auto copy = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(SimHarness::certificatesFolder() / c.testServer, folder / "test_server.p12", copy);
        std::filesystem::copy_file(SimHarness::certificatesFolder() / c.trustServer, folder / "trust_server.p12", copy);
        // Set only around the two constructors, which read the resources.
        setenv("QV_CERTIFICATES", folder.c_str(), 1);
        QVHttpProxy testProxy(false);
        QVHttpProxy productionProxy(true);
        unsetenv("QV_CERTIFICATES");
        // The proxy built with false reads test_server.p12 and the one built with true reads
        // trust_server.p12. Whichever holds the server's certificate gets 0, and the other gets
        // -5.
        for (auto [proxy, code] : {std::pair{&testProxy, c.testProxy}, std::pair{&productionProxy, c.productionProxy}}) {
            ProxyOutcome outcome;
            proxy->post(QVUrlManager::getProtocolUrl() + "login", json::object(), outcome.block());
            EXPECT_EQ(outcome.wait().code, code);
        }
        std::filesystem::remove_all(folder);
    }
}

struct RefusedCase {
    const char* name;
    const char* serverCertificate;
    const char* pinned; // copied in as both resources; nullptr: no resources at all
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Not derived from the fixture: each case builds its own TLS simulator with the certificate it
// names.
class QVHttpProxyRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(QVHttpProxyRefused, EndsWithMinusFiveAndSendsNothing) {
    const RefusedCase& c = GetParam();
    SimHarness sim({.tls = true, .serverCertificate = c.serverCertificate});
    sim->setReply("login", {{"statusCode", 0}});
    const auto folder = base::AppFolders::tmp() / "certificates";
    std::filesystem::create_directories(folder);
    if (c.pinned) {
        for (const char* resource : {"trust_server.p12", "test_server.p12"}) {
            // copy_file without overwrite fails if the file already exists, which is why each case
            // removes the folder at the end.
            std::filesystem::copy_file(SimHarness::certificatesFolder() / c.pinned, folder / resource);
        }
    }
    setenv("QV_CERTIFICATES", folder.c_str(), 1);
    QVUrlManager::setHost(sim.hostType());

    std::string lines;
    std::shared_ptr<QVHttpProxy> proxy;
    {
        LogCapture log;
        proxy = std::make_shared<QVHttpProxy>(true);
        lines = log.take();
    }
    unsetenv("QV_CERTIFICATES");
    // Only a missing or PEM resource makes the constructor log both the decipher and the get-data
    // failure. In the other cases the resource is read, and the proxy fails later, when
    // connecting.
    const bool unreadable = c.pinned == nullptr || std::string(c.pinned) == "server.pem";
    EXPECT_EQ(lines.find("https certificate decipher failed with error code") != std::string::npos, unreadable);
    EXPECT_EQ(lines.find("https certificate get data failed with error code") != std::string::npos, unreadable);

    // Two posts, so a refusal must repeat rather than fail only once.
    for (int i = 0; i < 2; ++i) {
        ProxyOutcome outcome;
        proxy->post(QVUrlManager::getProtocolUrl() + "login", json::object(), outcome.block());
        EXPECT_FALSE(outcome.arrived()) << "a failure is answered later, on the main queue";
        EXPECT_EQ(outcome.wait().code, -5);
    }
    // Not one request reached the simulator's handler.
    EXPECT_EQ(sim->requestCount(), 0u);
    std::filesystem::remove_all(folder); // the next case pins its own
}

// Another server's certificate, a certificate for a different host name, no resources and an
// unreadable resource all end with -5.
INSTANTIATE_TEST_SUITE_P(
    Trust, QVHttpProxyRefused,
    ::testing::Values(RefusedCase{"anotherCertificate", "other", "trust_server.p12"},
                      RefusedCase{"wrongHostName", "misnamed", "misnamed.p12"},
                      RefusedCase{"missingResource", "server", nullptr},
                      RefusedCase{"unreadableResource", "server", "server.pem"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
