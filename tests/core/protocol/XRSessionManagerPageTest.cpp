// Page addresses with the session in their query, the web renewal of such an
// address, and the web path requests.
#include "tests/core/protocol/SessionLayerTest.h"

#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"

#include <functional>

namespace {

using Json = nlohmann::json;
using Address = std::optional<std::string>;

class SessionPageTest : public SessionLayerTest {
protected:
    // Every expected address in these tests is this base string followed by a path and query, so a
    // change to QVUrlManager's base URL moves all of them together.
    std::string base() const { return QVUrlManager::getBaseUrl(); }

    // Calls reloginForRequest with a fresh Answer that the recorder fills when the manager
    // answers, and returns that Answer so the test can await it and read its calls, code and
    // reply.
    AnswerPtr relogin(const std::string& url) {
        auto answer = std::make_shared<Answer>();
        manager_->reloginForRequest(url, recorder(answer));
        return answer;
    }

    // What the server read from a page address: its query, decoded.
    Json queryAsServerReadsIt(const std::string& url, const std::string& command) {
        auto answer = std::make_shared<Answer>();
        // The address goes straight to the transport, not through the manager, so nothing is added
        // to it or rewritten; the sim records the query params as it decoded them.
        transport_->get(url, recorder(answer));
        EXPECT_TRUE(await(answer));
        const auto sent = sim_->lastRequest(command);
        // If the sim recorded no request under this command, a null Json comes back, so the
        // comparison fails instead of dereferencing an empty result.
        return sent ? sent->params : Json();
    }
};

// After login("S1"), each builder puts sessionId first and then its own values, in the query's
// order rather than the argument order: queryInvestmentUrl(42, "7", 1000) gives
// transAmt=1000&loanId=42&couponsId=7.
TEST_F(SessionPageTest, AddressesCarryTheSessionAndTheirValues) {
    login("S1");
    const auto& m = *manager_;
    struct Case {
        const char* what;
        std::function<Address()> build;
        std::string expected; // after the base URL
    };
    // Double amounts print with six decimals (100.5 gives 100.500000), while integer amounts print
    // as they are, including 5000000000, which is above the 32-bit range. A missing coupon keeps
    // the couponsId key with an empty value.
    const Case cases[] = {
        {"debt agreement", [&] { return m.quaryInvestProtocolWithLoanInvestorId("1024"); },
         "debt/debtAgreementOut?sessionId=S1&loanInvestorId=1024"},
        {"authentication", [&] { return m.queryIdentityRecognizeWebSite("张三", "11010119900307777X"); },
         "start-userRegister?sessionId=S1&realName=%E5%BC%A0%E4%B8%89&idNo=11010119900307777X"},
        {"bank card", [&] { return m.queryBindCardWebSite(); }, "start-bindCard?sessionId=S1"},
        {"investment", [&] { return m.queryInvestmentUrl(42, "7", 1000); },
         "start-initiativeTender?sessionId=S1&transAmt=1000&loanId=42&couponsId=7"},
        {"investment without red envelopes", [&] { return m.queryInvestmentUrl(42, std::nullopt, 5000000000); },
         "start-initiativeTender?sessionId=S1&transAmt=5000000000&loanId=42&couponsId="},
        {"debt purchase", [&] { return m.queryDebtWebSite(77); }, "start-creditAssign?sessionId=S1&loanInvestorId=77"},
        {"pay password", [&] { return m.resetPayPassword(); }, "start-resetPayPassword?sessionId=S1"},
        {"recharge", [&] { return m.queryRechargeWebSite(100.5); }, "start-recharge?sessionId=S1&transAmt=100.500000"},
        {"withdrawal", [&] { return m.queryCashWebSite(20.25, 50000, 100, 3); },
         "start-cash?sessionId=S1&transAmt=20.250000&maxCash=50000&minCash=100&usableCashCount=3"},
    };
    // The optional result is compared with a plain string, so a case passes only when an address
    // was built and matches the full text.
    for (const auto& c : cases) EXPECT_EQ(c.build(), base() + c.expected) << c.what;
}

// With no login there is no session, and every builder returns nullopt rather than an address with
// an empty sessionId.
TEST_F(SessionPageTest, NoAddressWithoutASession) {
    const auto& m = *manager_;
    const std::function<Address()> builders[] = {
        [&] { return m.quaryInvestProtocolWithLoanInvestorId("1"); },
        [&] { return m.queryIdentityRecognizeWebSite("a", "b"); },
        [&] { return m.queryBindCardWebSite(); },
        [&] { return m.queryInvestmentUrl(1, "2", 3); },
        [&] { return m.queryDebtWebSite(1); },
        [&] { return m.resetPayPassword(); },
        [&] { return m.queryRechargeWebSite(1.0); },
        [&] { return m.queryCashWebSite(1.0, 2, 3, 4); },
    };
    for (const auto& build : builders) EXPECT_EQ(build(), std::nullopt);
}

// Reserved characters in the session id and the user's text ('+', '/', '=', '&', '#', '?', space)
// are percent-encoded. Each one therefore stays inside its own value, so "&idNo=1" in the name
// cannot add a second idNo key.
TEST_F(SessionPageTest, OutsideTextNeverAddsOrChangesAQueryParameter) {
    login("a+b/c=d&x");
    const auto identity = manager_->queryIdentityRecognizeWebSite("张三&idNo=1", "1 2#3?");
    ASSERT_TRUE(identity);
    EXPECT_EQ(*identity, base() + "start-userRegister?sessionId=a%2Bb%2Fc%3Dd%26x"
                                  "&realName=%E5%BC%A0%E4%B8%89%26idNo%3D1&idNo=1%202%233%3F");
    // Decoding by the server gives back exactly the text that went in, which shows the encoding
    // loses nothing.
    EXPECT_EQ(queryAsServerReadsIt(*identity, "start-userRegister"),
              (Json{{"sessionId", "a+b/c=d&x"}, {"realName", "张三&idNo=1"}, {"idNo", "1 2#3?"}}));

    // A coupon id that carries "&loanId=2" must still leave loanId at 42 as the server reads it.
    const auto investment = manager_->queryInvestmentUrl(42, "1&loanId=2", 100);
    ASSERT_TRUE(investment);
    EXPECT_EQ(queryAsServerReadsIt(*investment, "start-initiativeTender"),
              (Json{{"sessionId", "a+b/c=d&x"}, {"transAmt", "100"}, {"loanId", "42"}, {"couponsId", "1&loanId=2"}}));

    // The unreserved characters '-', '.', '_' and '~' are not encoded.
    EXPECT_EQ(manager_->quaryInvestProtocolWithLoanInvestorId("9-._~"),
              base() + "debt/debtAgreementOut?sessionId=a%2Bb%2Fc%3Dd%26x&loanInvestorId=9-._~");
}

// A url is renewed only when it is on the base URL, has a query, and has a whole key sessionId
// with a non-empty value. Only the first well-formed pair changes: "sessionId=a=b" is skipped, and
// '#' ends the search. Other values equal to the old id are left as they are.
TEST_F(SessionPageTest, UpdateURLSessionIDReplacesOnlyTheSessionValue) {
    login("S2");
    const std::string page = base() + "start-recharge?";
    struct Case {
        const char* what;
        std::string url;
        Address expected;
    };
    const Case cases[] = {
        {"empty address", "", std::nullopt},
        {"no query", base() + "start-recharge", std::nullopt},
        {"no session pair", page + "transAmt=1.000000", std::nullopt},
        {"empty old id", page + "sessionId=&transAmt=1", std::nullopt},
        {"a key that only ends in sessionId", page + "xsessionId=S1", std::nullopt},
        {"session pair", page + "sessionId=S1&transAmt=1", page + "sessionId=S2&transAmt=1"},
        {"the old id elsewhere stays", page + "note=S1&sessionId=S1&back=S1", page + "note=S1&sessionId=S2&back=S1"},
        {"first well-formed pair", page + "sessionId=a=b&sessionId=S1", page + "sessionId=a=b&sessionId=S2"},
        {"fragment is not query", page + "sessionId=S1#sessionId=S1", page + "sessionId=S2#sessionId=S1"},
        {"not the platform's page", "https://pages.example/start-recharge?sessionId=S1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(manager_->updateURLSessionID(c.url), c.expected) << c.what;
}

// Traced cases: a url with no session pair still sends the renewal, so there are 2 logins and the
// session becomes S2, but it is answered -8 with no url. A foreign page is answered -8 without any
// login, and S1 stays. A refused renewal answers -6 and forgets the session.
TEST_F(SessionPageTest, WebRenewal) {
    struct Case {
        const char* what;
        std::string path; // after the base URL; empty: a foreign page
        Json renewalReply;
        std::int32_t code;
        Address url;           // the "url" of the answer, after the base URL
        std::size_t loginsSent; // the first login included
        Address sessionAfter;
    };
    const Case cases[] = {
        {"renewed", "start-recharge?sessionId=S1&transAmt=100.000000", {{"statusCode", 0}, {"sessionId", "S2"}}, 0,
         "start-recharge?sessionId=S2&transAmt=100.000000", 2, "S2"},
        {"no session pair", "start-recharge?transAmt=100.000000", {{"statusCode", 0}, {"sessionId", "S2"}}, -8,
         std::nullopt, 2, "S2"},
        {"refused", "start-bindCard?sessionId=S1", {{"statusCode", -4}}, -6, std::nullopt, 2, std::nullopt},
        {"foreign page", "", {{"statusCode", 0}, {"sessionId", "S2"}}, -8, std::nullopt, 1, "S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new manager and a cleared request log, so the login counts and the
        // session do not carry over from the case before.
        manager_ = XRSessionManager::create(transport_);
        sim_->clearRequests();
        login("S1");
        sim_->setReply("login", c.renewalReply);
        // An empty path stands for an address on another host.
        auto answer = relogin(c.path.empty() ? "https://pages.example/start-recharge?sessionId=S1" : base() + c.path);
        ASSERT_TRUE(await(answer));
        settle(c.loginsSent);
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->code, c.code);
        if (c.url)
            EXPECT_EQ(answer->reply, (Json{{"url", base() + *c.url}}));
        else
            EXPECT_TRUE(answer->reply.is_null());
        EXPECT_EQ(sim_->requestCount("login"), c.loginsSent);
        EXPECT_EQ(manager_->sessionId(), c.sessionAfter);
    }
}

// A page renewal that arrives while a renewal is already running joins it instead of sending its
// own login. Both callers get 0 once the held renewal returns S2.
TEST_F(SessionPageTest, WebRenewalWaitsForTheRenewalUnderWay) {
    login("S1");
    auto gate = holdRenewal("S2");
    // The queued -200 is used once; the resend after renewal takes the set reply of 0.
    sim_->queueReply("getMyAccount", {{"statusCode", -200}});
    sim_->setReply("getMyAccount", {{"statusCode", 0}});
    auto expired = send("getMyAccount");
    // The relogin below must run while the status is renewing, or it would start its own login and
    // the login count would be 3.
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return manager_->sessionStatus() == XRSessionManager::kStatusRenewing; }));

    auto page = relogin(base() + "start-recharge?sessionId=S1&transAmt=1.000000");
    gate->open();
    ASSERT_TRUE(awaitAll({expired, page}));
    settle(4);
    EXPECT_EQ(expired->code, 0);
    EXPECT_EQ(page->code, 0);
    EXPECT_EQ(page->reply["url"], base() + "start-recharge?sessionId=S2&transAmt=1.000000");
    EXPECT_EQ(sim_->requestCount("login"), 2u); // one renewal for both
}

// A request that expires while a page renewal runs waits in the pending queue. On success it is
// resent under S2; on refusal it and the page are both answered -6, and it is not resent, so only
// S1 is seen.
TEST_F(SessionPageTest, APageRenewalAnswersOrResendsTheRequestsThatWaitedForIt) {
    struct Case {
        const char* what;
        Json renewalReply;
        std::int32_t page;    // the page renewal's answer
        std::int32_t waiting; // the waiting request's
        std::vector<std::string> sessions; // of the waiting request, as sent
    };
    const Case cases[] = {
        {"renewed", {{"statusCode", 0}, {"sessionId", "S2"}}, 0, 0, {"S1", "S2"}},
        {"refused", {{"statusCode", 1}}, -6, -6, {"S1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager_ = XRSessionManager::create(transport_);
        sim_->clearRequests();
        login("S1");
        // A command sent with the session meets its expiry while the page's
        // renewal runs.
        auto expiry = expireOnceAtGate("getUserScore");
        auto waiting = send("getUserScore");
        ASSERT_TRUE(sim_.waitForRequests(2));
        auto gate = holdRenewalReply(c.renewalReply);
        auto page = relogin(base() + "start-recharge?sessionId=S1&transAmt=1.000000");
        // Two logins (the first one plus the page's renewal) means the renewal is held at the
        // server before the waiting request's expiry is let through.
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return sim_->requestCount("login") == 2; }));
        expiry->open();
        // One pending request means getUserScore has met its expiry and is queued behind the
        // running renewal.
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return manager_->pendingRequestCount() == 1; }));

        gate->open();
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return page->calls > 0 && waiting->calls > 0; }));
        EXPECT_EQ(page->code, c.page);
        EXPECT_EQ(waiting->code, c.waiting);
        EXPECT_EQ(sessionsOf("getUserScore"), c.sessions);
        // The queue is empty after either outcome, so nothing is left to be sent later.
        EXPECT_EQ(manager_->pendingRequestCount(), 0u);
    }
}

// Web paths are appended to the base as they are, while commands go under "message/".
TEST_F(SessionPageTest, FormPostOfAWebPathPassesTheTransportAnswerUnchanged) {
    EXPECT_EQ(manager_->getWebUrl("start-queryMoney"), base() + "start-queryMoney");
    EXPECT_EQ(manager_->getHttpUrl("login"), base() + "message/login");

    auto refused = std::make_shared<Answer>();
    // postWeb with no session is answered -6 at once, before this line returns, which is why calls
    // is checked without awaiting.
    manager_->postWeb("start-queryMoney", {{"messageId", "queryMoney"}}, recorder(refused));
    EXPECT_EQ(refused->calls, 1);
    EXPECT_EQ(refused->code, -6);

    login("S1");
    sim_->setReply("start-queryMoney", {{"statusCode", -200}, {"errorMsg", "x"}});
    auto answer = std::make_shared<Answer>();
    const Json params = {{"messageId", "queryMoney"}};
    manager_->postWeb("start-queryMoney", params, recorder(answer));
    ASSERT_TRUE(await(answer));
    settle(2);
    // A -200 inside a web reply is passed on untouched; the code is the transport's 0, and the
    // single login shows no renewal was started.
    EXPECT_EQ(answer->code, 0); // no mapping, no renewal
    EXPECT_EQ(answer->reply["statusCode"], -200);
    EXPECT_EQ(sim_->requestCount("login"), 1u);
    const auto sent = sim_->lastRequest("start-queryMoney");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    // The sent params have sessionId added, while the caller's const params object does not get
    // it.
    EXPECT_EQ(sent->params, (Json{{"messageId", "queryMoney"}, {"sessionId", "S1"}}));
    EXPECT_FALSE(params.contains("sessionId"));
}

// get on a web path follows the same rules: -6 at once with no session; otherwise a GET whose only
// param is sessionId. The reply's statusCode of -2 is not mapped into the code.
TEST_F(SessionPageTest, GetOfAWebPathCarriesTheSession) {
    auto refused = std::make_shared<Answer>();
    manager_->get("start-queryMoney", recorder(refused));
    EXPECT_EQ(refused->code, -6);

    login("S1");
    sim_->setReply("start-queryMoney", {{"statusCode", -2}});
    auto answer = std::make_shared<Answer>();
    manager_->get("start-queryMoney", recorder(answer));
    ASSERT_TRUE(await(answer));
    EXPECT_EQ(answer->code, 0); // the transport's code, unmapped
    const auto sent = sim_->lastRequest("start-queryMoney");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_EQ(sent->params, (Json{{"sessionId", "S1"}}));
}

TEST_F(SessionPageTest, LoggedAddressesShowNoSessionId) {
    // The logger is reset and sent to the console so that only this test's lines reach the
    // captured stdout.
    Logger::sharedInstance().resetForTesting();
    QVLog::configOutput(Logger::kOutputConsole, 0);
    login("sess-1111");
    sim_->setReply("login", {{"statusCode", 0}, {"sessionId", "sess-2222"}});
    sim_->setReply("start-queryMoney", {{"statusCode", 0}});

    ::testing::internal::CaptureStdout();
    auto page = relogin(base() + "start-recharge?sessionId=sess-1111&transAmt=1.000000");
    ASSERT_TRUE(await(page));
    ASSERT_EQ(page->code, 0);
    auto fetched = std::make_shared<Answer>();
    manager_->get("start-queryMoney", recorder(fetched));
    ASSERT_TRUE(await(fetched));
    // Flushing before reading the capture makes sure buffered log lines are included.
    Logger::sharedInstance().flush();
    const std::string log = ::testing::internal::GetCapturedStdout();

    // The key "sessionId=" must still appear in both logged addresses, while neither the old nor
    // the renewed value does.
    EXPECT_NE(log.find("start-recharge?sessionId="), std::string::npos) << log;
    EXPECT_NE(log.find("start-queryMoney?sessionId="), std::string::npos) << log;
    EXPECT_EQ(log.find("sess-1111"), std::string::npos) << log;
    EXPECT_EQ(log.find("sess-2222"), std::string::npos) << log;
}

} // namespace
