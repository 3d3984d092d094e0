// Only the latest login still waited for gives a session; a login answered
// for another user ends what was sent for the one before.
#include "tests/core/protocol/SessionLayerTest.h"

#include <functional>

namespace {

using SessionLoginTest = SessionLayerTest;

constexpr const char* kHeldName = "13900000000";

Json loginBody(const std::string& name) {
    return {{"messageId", "login"}, {"loginname", name}, {"password", "c2VjcmV0"}};
}

// A login that is withdrawn while its reply is held at the server is
// answered -6 at once, and its late reply (a success) gives no session,
// whichever way it was withdrawn.
TEST_F(SessionLoginTest, AWithdrawnLoginFailsAtOnceAndItsLateReplyGivesNoSession) {
    struct Case {
        const char* how;
        std::function<AnswerPtr()> withdraw; // answers the next login, if it sends one
        std::optional<std::string> session;                    // held in the end
    };
    const std::vector<Case> cases{
        {"a later login",
         [this] { return send("login", loginBody(kLoginName)); },
         std::string("S-later")},
        {"withdrawn by its screen",
         [this] {
             manager_->withdrawLogins();
             return AnswerPtr();
         },
         std::nullopt},
        {"a logout",
         [this] {
             manager_->resetSession();
             return AnswerPtr();
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        manager_->resetSession();
        auto gate = newGate();
        sim_->setHandler("login", [gate](const sim::RecordedRequest& request) {
            if (request.params.value("loginname", "") == kHeldName) {
                gate->wait();
                return Json{{"statusCode", 0}, {"userId", "2"}, {"sessionId", "S-held"}};
            }
            return Json{{"statusCode", 0}, {"userId", "1"}, {"sessionId", "S-later"}};
        });
        const auto before = sim_->requestCount();
        auto held = send("login", loginBody(kHeldName));
        ASSERT_TRUE(sim_.waitForRequests(before + 1));

        auto later = c.withdraw();
        EXPECT_EQ(held->calls, 1);
        EXPECT_EQ(held->code, -6);
        if (later) {
            ASSERT_TRUE(await(later));
            EXPECT_EQ(later->code, 0);
        }
        gate->open();
        settle(sim_->requestCount());
        EXPECT_EQ(held->calls, 1) << "ended once";
        EXPECT_EQ(manager_->sessionId(), c.session);
    }
}

// A login answered with another user id than the held session's ends the
// requests sent for the first user (-6 now, their replies dropped); the
// same user's login leaves them on their way.
TEST_F(SessionLoginTest, ALoginAnsweredForAnotherUserEndsTheFirstUsersRequests) {
    struct Case {
        const char* userId;
        bool ended;
    };
    for (const Case c : {Case{"1", false}, Case{"2", true}}) {
        SCOPED_TRACE(c.userId);
        manager_->resetSession();
        sim_->queueReply("login", {{"statusCode", 0}, {"userId", "1"}, {"sessionId", "S1"}});
        auto first = send("login", loginBody(kLoginName));
        ASSERT_TRUE(await(first));

        auto gate = newGate();
        sim_->setHandler("getMyAccount", [gate](const sim::RecordedRequest&) {
            gate->wait();
            return Json{{"statusCode", 0}, {"phonenumber", kLoginName}};
        });
        const auto before = sim_->requestCount();
        auto account = send("getMyAccount");
        ASSERT_TRUE(sim_.waitForRequests(before + 1));

        sim_->queueReply("login", {{"statusCode", 0}, {"userId", c.userId}, {"sessionId", "S2"}});
        auto again = send("login", loginBody(kLoginName));
        ASSERT_TRUE(await(again));
        EXPECT_EQ(manager_->sessionId(), "S2");
        EXPECT_EQ(account->calls, c.ended ? 1 : 0);
        gate->open();
        if (!c.ended) {
            ASSERT_TRUE(await(account));
        }
        settle(sim_->requestCount());
        EXPECT_EQ(account->calls, 1);
        EXPECT_EQ(account->code, c.ended ? -6 : 0);
        EXPECT_EQ(account->reply.is_null(), c.ended);
    }
}

} // namespace
