// The single records (points, invitations, share texts, transfer settings,
// unread count) and the actions on points and messages.

#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/records/SystemConfigs.h"
#include "core/models/records/UserPoint.h"
#include "platform/base/NotificationCenter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/sim/ReplyGate.h"
#include "tests/core/models/user/QVUserModelListsTest.h"

#include <mutex>
#include <regex>
#include <set>

namespace {

namespace Name = QVNotificationName;
using Json = nlohmann::json;

class QVUserModelListsRecordsTest : public UserModelListsTest {
protected:
    // Five messages, 601 to 605, the first page of five.
    void loadMessages() {
        // The `first` argument of 601 makes message(i) produce ids 601 to 605, as the assertion
        // just below confirms.
        sim->queueReply("getMessageInfoList", listReply("messageList", 5, 5, [](int i) { return message(i); }, 601));
        sendAndAwait(Name::message_list, [&] { model->queryMessageList(false); });
        ASSERT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 603, 604, 605}));
    }
    // Linear search of the cached messages that returns nullptr when the id is absent. Callers
    // dereference the result directly, so they only ask for ids they know are cached.
    std::shared_ptr<MessageInfo> cachedMessage(std::int32_t id) const {
        for (const auto& m : model->messageLise())
            if (m->messageId == id) return m;
        return nullptr;
    }
    // A logged failure: the operation's text with the code and the reply's
    // message, then this file's source position.
    static std::regex failureLine(const std::string& text) {
        // The text is used as a regex. The brackets and dots of the source position are escaped,
        // and the line number may be any digits.
        return std::regex(text + ", error:500, message:系统繁忙 \\[QVUserModelLists\\.cpp:[0-9]+\\]");
    }
};

// Each case checks three replies in turn: a failure before anything is held, a success, then
// another failure. Only the success changes what the model holds.
TEST_F(QVUserModelListsRecordsTest, SingleRecordsAreStoredOnSuccessOnly) {
    struct Case {
        const char* name;
        const char* command;
        std::string_view notice;
        std::function<void(QVUserModel&)> query;
        Json reply;
        // What the model holds, as text ("none" for nothing).
        std::function<std::string(const QVUserModel&)> held;
        // The value `held` should return after the successful reply.
        std::string fromReply;
    } cases[] = {
        {"points", "getUserScore", Name::my_points, [](QVUserModel& m) { m.queryMyPoints(); },
         {{"statusCode", 0}, {"totalpoints", 777}},
         [](const QVUserModel& m) { return m.userPoint() ? std::to_string(m.userPoint()->totalPoints) : "none"; },
         "777"},
        {"invitations", "getInviteFriendList", Name::invite_friend, [](QVUserModel& m) { m.queryInvitedFriendList(); },
         {{"statusCode", 0}, {"invitenum", 3}, {"inviteFriendList", Json::array({Json{{"nickname", "139****5678"}}})}},
         [](const QVUserModel& m) {
             // Shown as count/entries: the reply's invitenum of 3 and its one-entry friend list
             // give "3/1".
             const auto info = m.inviteFriendsInfo();
             return info ? std::to_string(info->inviteCount) + "/" + std::to_string(info->inviteFriendList.size())
                         : "none";
         },
         "3/1"},
        {"invitation text", "getInviteCode", Name::invite_code, [](QVUserModel& m) { m.queryShareInviteCode(); },
         {{"statusCode", 0}, {"title", "邀请"}},
         [](const QVUserModel& m) { return m.inviteCode() ? m.inviteCode()->title : "none"; }, "邀请"},
        {"investment share text", "getInviteCode", Name::invite_code,
         [](QVUserModel& m) { m.queryShareInvestCode(); }, {{"statusCode", 0}, {"title", "分享"}},
         [](const QVUserModel& m) { return m.inviteCode() ? m.inviteCode()->title : "none"; }, "分享"},
        {"transfer settings", "searchSys", Name::system_configs_result, [](QVUserModel& m) { m.querySystemConfig(); },
         {{"statusCode", 0}, {"gmsxhbdyts", 15}},
         [](const QVUserModel& m) { return m.sysConfigs() ? std::to_string(m.sysConfigs()->minDaysAfterBought) : "none"; },
         "15"},
        {"unread count", "getUnReadMessageCount", Name::message_count,
         [](QVUserModel& m) { m.queryUnreadMessageCount(); }, {{"statusCode", 0}, {"count", 9}},
         [](const QVUserModel& m) { return std::to_string(m.unreadMessageCount()); }, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh, logged-in model for each case, so `before` shows the state before any reply of
        // that kind.
        model = QVUserModel::create(service);
        logIn();
        const std::string before = c.held(*model);

        sim->queueReply(c.command, failure());
        EXPECT_EQ(codeOf(sendAndAwait(c.notice, [&] { c.query(*model); })), 500);
        // A failure before any success leaves the model exactly as it was.
        EXPECT_EQ(c.held(*model), before);

        sim->queueReply(c.command, c.reply);
        EXPECT_EQ(codeOf(sendAndAwait(c.notice, [&] { c.query(*model); })), 0);
        EXPECT_EQ(c.held(*model), c.fromReply);

        sim->queueReply(c.command, failure());
        EXPECT_EQ(codeOf(sendAndAwait(c.notice, [&] { c.query(*model); })), 500);
        // A failure after a success keeps the stored value rather than clearing it.
        EXPECT_EQ(c.held(*model), c.fromReply);
    }
    // Both invitation texts share getInviteCode and differ only by type. Each case sends three
    // requests, so the bodies read type 1 three times, then type 2 three times.
    std::vector<std::int64_t> types;
    for (const auto& body : bodies("getInviteCode")) types.push_back(body.value("type", -1));
    EXPECT_EQ(types, (std::vector<std::int64_t>{1, 1, 1, 2, 2, 2}));
}

TEST_F(QVUserModelListsRecordsTest, ExchangeIsPostedAndItsFailureLogged) {
    // No reply is queued for the first exchange, and it is posted with code 0 and the goods id.
    const auto done = sendAndAwait(Name::my_product_exchange, [&] { model->exchange(11); });
    EXPECT_EQ(codeOf(done), 0);
    EXPECT_EQ(bodies("scoreExchange").back().value("id", 0), 11);

    LogCapture log;
    sim->queueReply("scoreExchange", failure());
    EXPECT_EQ(codeOf(sendAndAwait(Name::my_product_exchange, [&] { model->exchange(12); })), 500);
    // A failed exchange is both posted with code 500 and logged with the error code and position.
    EXPECT_TRUE(std::regex_search(log.take(), failureLine("Exchange goods failed")));
}

TEST_F(QVUserModelListsRecordsTest, DeletedMessageLeavesTheListBeforeAnyReply) {
    loadMessages();
    PostRecorder listPosts{std::string(Name::message_list)};

    // Index 2 removes message 603 from the cache and cuts the total from 5 to 4 immediately,
    // before the server answers. The request then carries the id, not the index.
    model->messageDelete(2);
    EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 604, 605}));
    EXPECT_EQ(model->totalMessage(), 4);
    ASSERT_TRUE(awaitRequests("deletMessage", 1));
    EXPECT_EQ(bodies("deletMessage").back().value("id", 0), 603);

    // Indexes outside the list: nothing changes, nothing is sent.
    for (const std::int64_t index : {-1, 4, 100}) {
        SCOPED_TRACE(index);
        model->messageDelete(index);
        EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 604, 605}));
    }
    // The transfer settings, asked once the server holds the delete, are
    // answered after it.
    sendAndAwait(Name::system_configs_result, [&] { model->querySystemConfig(); });
    // Still the one delete, so none of the out-of-range calls sent a request.
    EXPECT_EQ(bodies("deletMessage").size(), 1u);
    EXPECT_EQ(listPosts.count(), 0u); // an accepted delete is not announced
    EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 604, 605}));
}

TEST_F(QVUserModelListsRecordsTest, RefusedDeleteBringsTheMessageBackAndIsAnnounced) {
    loadMessages();
    // Queued in this order: the delete is refused, then the model's fresh first page answers with
    // all five messages.
    sim->queueReply("deletMessage", failure());
    sim->queueReply("getMessageInfoList", listReply("messageList", 5, 5, [](int i) { return message(i); }, 601));
    LogCapture log;
    PostRecorder listPosts{std::string(Name::message_list)};
    // What an observer reads from the model at each post.
    auto refusedAtPost = std::make_shared<std::vector<bool>>();
    base::NotificationCenter::defaultCenter().addObserver(
        refusedAtPost, std::string(Name::message_list),
        [seen = refusedAtPost.get(), user = model.get()](const base::Notification&) {
            seen->push_back(user->isMessageDeleteRefused());
        });

    // The message leaves the cache at once, just as it does for an accepted delete. It only comes
    // back once the refusal arrives.
    model->messageDelete(2);
    EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 604, 605}));
    ASSERT_TRUE(await([&] { return listPosts.count() == 2; }));

    // First the refusal, then the first page again.
    EXPECT_EQ(*refusedAtPost, (std::vector<bool>{true, false}));
    EXPECT_FALSE(model->isMessageDeleteRefused());
    EXPECT_EQ(codeOf(listPosts.posts()[0]), 500);
    EXPECT_EQ(codeOf(listPosts.posts()[1]), 0);
    // The refusal makes the model ask page 1 again, and that reply restores 603 and a total of 5.
    EXPECT_EQ(pagesAsked("getMessageInfoList"), (std::vector<std::int64_t>{1, 1}));
    EXPECT_TRUE(std::regex_search(log.take(), failureLine("Send delete message id failed")));
    EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 603, 604, 605}));
    EXPECT_EQ(model->totalMessage(), 5);
}

// Pages that come while a delete is on its way (the server answers them
// before it has applied the delete) come without the message; the reply then
// leaves it deleted or, refused, brings it back. Deletes go one at a time: a
// second one leaves once the first is answered. Each case has a model of its
// own: the second delete may still be on its way when a case ends.
struct DeleteCase {
    // Label used to name the test instance.
    const char* what;
    // Whether the server accepts the delete of 603.
    bool taken;
    // The cached ids expected once both deletes are answered.
    std::vector<std::int32_t> after;
};

class QVUserModelListsDeleteTest : public QVUserModelListsRecordsTest,
                                   public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(QVUserModelListsDeleteTest, DeleteOnItsWayIsAppliedToEveryPageUntilItsReply) {
    const DeleteCase& c = GetParam();
    loadMessages();
    // The server's messages: 601 to 605 less those it has deleted; the
    // delete of 603 waits for the gate. Held by the handlers, which may
    // still run on the server's threads when the test ends.
    struct Server {
        std::mutex mutex;
        std::set<std::int32_t> deleted;
        sim::ReplyGate gate;
    };
    // Shared through a shared_ptr so the server handlers can outlive the test body without
    // touching freed state.
    auto server = std::make_shared<Server>();
    sim->setHandler("getMessageInfoList", [server](const sim::RecordedRequest&) {
        std::lock_guard lock(server->mutex);
        // Starts from an empty page and adds each id the server has not deleted. totalrows is then
        // set to the number actually added.
        Json page = listReply("messageList", 0, 0, [](int i) { return message(i); });
        for (int id = 601; id <= 605; ++id)
            if (!server->deleted.contains(id)) page["messageList"].push_back(message(id));
        page["totalrows"] = page["messageList"].size();
        return page;
    });
    sim->setHandler("deletMessage", [server, taken = c.taken](const sim::RecordedRequest& request) {
        const auto id = request.params.value("id", 0);
        // Only 603's delete waits at the gate, and it waits before taking the mutex, so page
        // requests are still answered while it is blocked.
        if (id == 603) server->gate.wait();
        // A refused delete returns before recording anything, so the server keeps 603.
        if (id == 603 && !taken) return failure();
        std::lock_guard lock(server->mutex);
        server->deleted.insert(id);
        return Json{{"statusCode", 0}};
    });
    model->messageDelete(2);
    ASSERT_TRUE(awaitRequests("deletMessage", 1));
    // Both pulls run while the delete is held at the gate. The server still lists 603, but the
    // model leaves it out and counts 4.
    for (int pull = 0; pull < 2; ++pull) {
        sendAndAwait(Name::message_list, [&] { model->queryMessageList(false); });
        EXPECT_EQ(messageIds(), (std::vector<std::int32_t>{601, 602, 604, 605}));
        EXPECT_EQ(model->totalMessage(), 4);
    }
    // With 603 gone from the cache, index 2 is now 604.
    model->messageDelete(2); // 604
    // After a round trip with the server, the second delete has still not been sent.
    syncWithServer();
    EXPECT_EQ(bodies("deletMessage").size(), 1u) << "the second waits for the first's reply";

    // Releasing the gate answers 603's delete. The held delete of 604 then goes out, so there are
    // two requests in all.
    server->gate.open();
    ASSERT_TRUE(awaitRequests("deletMessage", 2));
    // Accepted: 603 and 604 are gone, leaving 601, 602, 605. Refused: 603 comes back and only 604
    // is gone, leaving 601, 602, 603, 605.
    ASSERT_TRUE(await([&] { return messageIds() == c.after; })) << ::testing::PrintToString(messageIds());
    // A fresh first page from the server agrees with the cache, and the total matches the number
    // of ids.
    sendAndAwait(Name::message_list, [&] { model->queryMessageList(false); });
    EXPECT_EQ(messageIds(), c.after);
    EXPECT_EQ(model->totalMessage(), static_cast<std::int64_t>(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(Replies, QVUserModelListsDeleteTest,
                         ::testing::Values(DeleteCase{"taken", true, {601, 602, 605}},
                                           DeleteCase{"refused", false, {601, 602, 603, 605}}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.what; });

TEST_F(QVUserModelListsRecordsTest, MessageIsReadOnceTheServerTakesIt) {
    sim->queueReply("getMessageInfoList",
                    {{"statusCode", 0}, {"totalrows", 3}, {"messageList", {message(501), message(502), message(503)}}});
    sendAndAwait(Name::message_list, [&] { model->queryMessageList(false); });
    sim->queueReply("readMessage", failure());
    LogCapture log;
    PostRecorder readPosts{std::string(Name::message_read)};

    model->sendReadMessageId(501); // refused
    model->sendReadMessageId(502); // taken
    // Only the first reply is queued as a failure, and the other two come back with code 0.
    model->sendReadMessageId(999); // taken, but not among the cached messages
    // The read mark is not applied locally while the request is still on its way.
    EXPECT_EQ(cachedMessage(502)->status, 0); // not before the reply
    ASSERT_TRUE(await([&] { return readPosts.count() == 3; }));

    std::vector<std::int32_t> codes, ids;
    for (const auto& post : readPosts.posts()) codes.push_back(codeOf(post));
    for (const auto& body : bodies("readMessage")) ids.push_back(body.value("id", 0));
    // One post per request, in the order sent, carrying the server's code.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{500, 0, 0}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{501, 502, 999}));
    EXPECT_EQ(cachedMessage(501)->status, 0);
    // Only 502 is marked read (status 1). The refused 501 stays at 0, 503 was never sent, and 999
    // changes nothing in the cache.
    EXPECT_EQ(cachedMessage(502)->status, 1);
    EXPECT_EQ(cachedMessage(503)->status, 0);
    EXPECT_TRUE(std::regex_search(log.take(), failureLine("Send read message id failed")));
}

} // namespace
