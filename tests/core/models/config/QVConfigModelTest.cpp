/*
 * Exercises QVConfigModel against the simulated server through one notice command that carries the
 * notice list, the help-centre list and the about text, told apart by the request's "type". It
 * also covers the version check and the newest notice id. Each test queues or installs replies on
 * the simulator, calls a query on the model, and waits for the model's notification through a
 * PostRecorder. It then reads the model's state and the request bodies the simulator recorded.
 * Tests call `noticeReply` and `helpReply` one after another, because each waits for exactly one
 * more post of its list before returning.
 */
#include "core/models/config/QVConfigModel.h"

#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "tests/support/models/ModelStack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Notices, help centre and about all go out on this command; the body's "type" (0, 1, 2 in the
// page-size test) is all that tells them apart.
const std::string kNoticeCommand = "getCompanyNotice";

// One page of the notice command: `count` entries with ids from `firstId`
// and titles "<prefix><id>".
Json noticePage(int count, int total, int firstId = 1, const std::string& prefix = "notice-") {
    // `total` is set apart from `count`, so a page can claim a total that is behind or ahead of
    // what it holds; e.g. noticePage(5, 17, 13) gives ids 13 to 17 titled notice-13 to notice-17
    // with totalrows 17.
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        list.push_back({{"id", id},
                        {"time", "2016-11-08"},
                        {"title", prefix + std::to_string(id)},
                        {"content", "<p>" + prefix + std::to_string(id) + "</p>"}});
    }
    return {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {"companyNoticeList", list}};
}

// A nonzero statusCode; the tests expect the posted result to carry this same number.
Json failure(int status) { return {{"statusCode", status}, {"statusMessage", "busy"}}; }

// An absent list gives an empty vector, so an absent list and an empty one compare alike here.
std::vector<std::string> titles(const std::optional<QVConfigModel::Notices>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& notice : *list) out.push_back(notice->title);
    return out;
}

// -1000 is returned when the post carries no RequestResult, a value none of these tests expects,
// so such a post never passes as a real status.
std::int32_t resultOf(const base::Notification& notification) {
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    return result ? result->result : -1000;
}

class QVConfigModelTest : public ModelStack {
protected:
    void SetUp() override {
        ModelStack::SetUp();
        // The model is built only after the stack's SetUp, because it takes the service that SetUp
        // prepares; the first test checks the service then hands back this same model.
        model = QVConfigModel::create(service);
    }

    // Waits for the `count`th post of `recorder`.
    static bool awaitPosts(const PostRecorder& recorder, std::size_t count) {
        // `>=` rather than `==`, so a post that arrives early past the count does not make the
        // wait time out.
        return await([&] { return recorder.count() >= count; });
    }

    // Sends a notice query that the server answers with `reply` and waits
    // for its post.
    void noticeReply(bool more, const Json& reply) {
        // The count is read before sending, so the wait is for the post this query causes and not
        // one already recorded.
        const std::size_t before = notices.count();
        // The reply is queued before the query goes out, so the simulator answers this very
        // request with it.
        sim->queueReply(kNoticeCommand, reply);
        model->queryNotice(more);
        ASSERT_TRUE(awaitPosts(notices, before + 1));
    }
    void helpReply(bool more, const Json& reply) {
        const std::size_t before = help.count();
        sim->queueReply(kNoticeCommand, reply);
        model->queryHelpCenter(more);
        ASSERT_TRUE(awaitPosts(help, before + 1));
    }

    std::shared_ptr<QVConfigModel> model;
    // One recorder per notification, so a test can tell which list a reply was filed under and
    // that the others saw nothing.
    PostRecorder notices{std::string(QVNotificationName::more_notice)};
    PostRecorder help{std::string(QVNotificationName::more_help_center)};
    PostRecorder about{std::string(QVNotificationName::more_about)};
};

TEST_F(QVConfigModelTest, StartsEmptyAndRegistersWithTheFacade) {
    EXPECT_EQ(service->configModel(), model);
    EXPECT_EQ(model->noticeType(), 0);
    EXPECT_FALSE(model->noticeList());
    EXPECT_FALSE(model->centerList());
    EXPECT_FALSE(model->hasMoreNoticeList());
    EXPECT_FALSE(model->hasMoreCenterList());
    EXPECT_EQ(model->aboutUs(), nullptr);
    EXPECT_EQ(model->versionUpdate(), nullptr);
    EXPECT_EQ(model->newNoticeId(), 0);
}

// What each first query sends, and the kind it records.
TEST_F(QVConfigModelTest, FirstQueriesSendTheirPageSizeAndType) {
    struct Case {
        const char* name;
        void (*query)(QVConfigModel&);
        int pagesize;
        int type;
    };
    // About asks one entry per page, since only the first entry of its reply is kept.
    const Case cases[] = {
        {"notices", [](QVConfigModel& m) { m.queryNotice(false); }, 12, 0},
        {"help centre", [](QVConfigModel& m) { m.queryHelpCenter(false); }, 12, 1},
        {"about", [](QVConfigModel& m) { m.queryAboutContext(); }, 1, 2},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.query(*model);
        // The type is recorded as soon as the query is made, before any reply arrives.
        EXPECT_EQ(model->noticeType(), c.type);
        // Each case adds one request; awaiting the running total makes `back()` this case's body
        // and not the one before.
        ASSERT_TRUE(awaitRequests(kNoticeCommand, ++sent));
        const Json body = bodies(kNoticeCommand).back();
        EXPECT_EQ(body["pageno"], 1);
        EXPECT_EQ(body["pagesize"], c.pagesize);
        EXPECT_EQ(body["type"], c.type);
    }
}

TEST_F(QVConfigModelTest, DemoNoticesFillTheListAndEndThePaging) {
    // No reply is queued, so the simulator's own answer is used: three entries with a total of 3,
    // which ends the paging.
    model->queryNotice(false);
    ASSERT_TRUE(awaitPosts(notices, 1));
    EXPECT_EQ(resultOf(notices.last()), 0);
    EXPECT_EQ(titles(model->noticeList()),
              (std::vector<std::string>{"关于双十一加息活动的公告", "平台系统升级维护公告", "国庆节假期回款安排"}));
    EXPECT_EQ(model->totalNoticeCount(), 3);
    EXPECT_FALSE(model->hasMoreNoticeList());
    EXPECT_FALSE(model->centerList());
    EXPECT_EQ(help.count(), 0u);
}

TEST_F(QVConfigModelTest, MoreNoticesAsksTheNextPageAndAppends) {
    // 12 entries of 17: a full page, so more is open.
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(12, 17)));
    EXPECT_TRUE(model->hasMoreNoticeList());

    // The second page gives ids 13 to 17; 12 + 5 = 17 entries, and the short page closes the
    // paging.
    ASSERT_NO_FATAL_FAILURE(noticeReply(true, noticePage(5, 17, 13)));
    EXPECT_EQ(bodies(kNoticeCommand).back()["pageno"], 2);
    EXPECT_EQ(bodies(kNoticeCommand).back()["pagesize"], 12);
    ASSERT_EQ(model->noticeList()->size(), 17u);
    EXPECT_EQ(model->noticeList()->back()->noticeId, 17);
    EXPECT_FALSE(model->hasMoreNoticeList());

    // A refresh always asks page 1 and replaces what was held.
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(2, 2, 40)));
    EXPECT_EQ(bodies(kNoticeCommand).back()["pageno"], 1);
    EXPECT_EQ(titles(model->noticeList()), (std::vector<std::string>{"notice-40", "notice-41"}));
    EXPECT_EQ(model->totalNoticeCount(), 2);
}

TEST_F(QVConfigModelTest, FullLastPageKeepsThePagingOpenPastTheTotal) {
    // The server's total may lag behind: a full page still promises more.
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(12, 5)));
    EXPECT_TRUE(model->hasMoreNoticeList());
    // An empty page answering page 2 closes the paging the full page left open.
    ASSERT_NO_FATAL_FAILURE(noticeReply(true, noticePage(0, 5)));
    EXPECT_EQ(bodies(kNoticeCommand).back()["pageno"], 2);
    EXPECT_FALSE(model->hasMoreNoticeList());
}

TEST_F(QVConfigModelTest, MoreNoticesWithoutMoreSendsNothingWhateverTheHelpCentreHolds) {
    ASSERT_NO_FATAL_FAILURE(helpReply(false, noticePage(12, 30, 1, "help-")));
    ASSERT_TRUE(model->hasMoreCenterList());
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(3, 3)));
    // Taken after the help centre holds more, to show that its state does not open the notice
    // paging.
    const std::size_t sent = sim->requests(kNoticeCommand).size();

    model->queryNotice(true);
    EXPECT_EQ(model->noticeType(), 0);
    // A refresh goes after any page on its way: once it is in, so is every
    // page asked before.
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(3, 3)));
    // Only the refresh went out; the "more" call sent nothing.
    EXPECT_EQ(sim->requests(kNoticeCommand).size(), sent + 1);
    // Two posts in all, from the first query and the refresh: the dropped "more" posted nothing.
    EXPECT_EQ(notices.count(), 2u);
}

TEST_F(QVConfigModelTest, MoreBeforeAnyReplySendsNothing) {
    // Neither list has been filled yet, so both "more" calls are dropped; only the two refreshes
    // reach the server, each asking page 1.
    model->queryNotice(true);
    model->queryHelpCenter(true);
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(3, 3)));
    ASSERT_NO_FATAL_FAILURE(helpReply(false, noticePage(3, 3)));
    const auto sent = bodies(kNoticeCommand);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["pageno"], 1);
    EXPECT_EQ(sent[1]["pageno"], 1);
}

// While a list's next page is on its way, further "more" requests of that
// list are dropped; the other list is not held back.
TEST_F(QVConfigModelTest, ListNeverAsksTheSamePageTwice) {
    sim->setHandler(kNoticeCommand, [](const sim::RecordedRequest& request) {
        const int page = request.params.value("pageno", 0);
        // Page n starts at id (n - 1) * 12 + 1, e.g. page 2 at 13; with a total of 60 every full
        // page keeps the paging open.
        const int firstId = (page - 1) * 12 + 1;
        return request.params.value("type", -1) == 0 ? noticePage(12, 60, firstId, "notice-")
                                                     : noticePage(12, 60, firstId, "help-");
    });
    model->queryNotice(false);
    model->queryHelpCenter(false);
    ASSERT_TRUE(await([&] { return notices.count() == 1 && help.count() == 1; }));

    // Round 0 asks page 2 and round 1 page 3 of both lists.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = sim->requests(kNoticeCommand).size();
        model->queryNotice(true);
        model->queryNotice(true);
        model->queryHelpCenter(true);
        model->queryHelpCenter(true);
        // Exactly one post per list per round: the second call of each list was dropped.
        ASSERT_TRUE(await([&] { return notices.count() == 2u + round && help.count() == 2u + round; }));
        const auto sent = bodies(kNoticeCommand);
        ASSERT_GE(sent.size(), before + 2);
        // The two requests after `before` are one per list, both for the same page number.
        EXPECT_EQ(sent[before]["pageno"], 2 + round);
        EXPECT_EQ(sent[before + 1]["pageno"], 2 + round);
        EXPECT_NE(sent[before]["type"], sent[before + 1]["type"]);
    }
    // Three full pages of 12: the first and the two rounds.
    EXPECT_EQ(model->noticeList()->size(), 36u);
    EXPECT_EQ(model->centerList()->size(), 36u);
    EXPECT_EQ(model->centerList()->back()->title, "help-36");

    // Refreshes go after any page on its way: once they are in, every page
    // asked is.
    model->queryNotice(false);
    model->queryHelpCenter(false);
    ASSERT_TRUE(await([&] { return notices.count() == 4 && help.count() == 4; }));
    // 2 first pages + 4 next pages + 2 refreshes; no duplicate request was sent.
    EXPECT_EQ(sim->requests(kNoticeCommand).size(), 2u + 4u + 2u);
}

TEST_F(QVConfigModelTest, RefreshDropsTheNextPageOnItsWay) {
    struct Case {
        const char* name;
        std::function<void(QVConfigModel&, bool more)> query;
        std::string_view notice;
        std::function<std::optional<QVConfigModel::Notices>(const QVConfigModel&)> list;
    } cases[] = {
        {"notices", [](QVConfigModel& m, bool more) { m.queryNotice(more); }, QVNotificationName::more_notice,
         [](const QVConfigModel& m) { return m.noticeList(); }},
        {"help centre", [](QVConfigModel& m, bool more) { m.queryHelpCenter(more); },
         QVNotificationName::more_help_center, [](const QVConfigModel& m) { return m.centerList(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A full page of 12 out of 30 leaves the next page open before the refresh helper runs.
        sim->queueReply(kNoticeCommand, noticePage(12, 30));
        sendAndAwait(c.notice, [&] { c.query(*model, false); });
        // The handler answers page 1 with two entries from id 40 titled "new-" and any other page
        // with 12 from id 13; the checks expect the list still at 12 entries and then exactly the
        // two refreshed titles.
        refreshWhileANextPageIsOnItsWay(
            kNoticeCommand, c.notice,
            [](std::int64_t page) { return page == 1 ? noticePage(2, 2, 40, "new-") : noticePage(12, 30, 13); },
            [&] { c.query(*model, true); }, [&] { c.query(*model, false); },
            [&] { EXPECT_EQ(c.list(*model)->size(), 12u); },
            [&] { EXPECT_EQ(titles(c.list(*model)), (std::vector<std::string>{"new-40", "new-41"})); });
    }
}

TEST_F(QVConfigModelTest, PageSkipsTheEntriesTheListHolds) {
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(12, 31)));
    // The server's list moved down by one: page 2 starts with the last entry
    // held.
    ASSERT_NO_FATAL_FAILURE(noticeReply(true, noticePage(12, 31, 12)));
    // 12 held + 11 new = 23: the repeated id 12 was not added twice, and the last is id 23.
    ASSERT_EQ(model->noticeList()->size(), 23u);
    EXPECT_EQ(model->noticeList()->back()->noticeId, 23);
    // The help centre shows the same count, 23, after the same shifted page.
    ASSERT_NO_FATAL_FAILURE(helpReply(false, noticePage(12, 31)));
    ASSERT_NO_FATAL_FAILURE(helpReply(true, noticePage(12, 31, 12)));
    EXPECT_EQ(model->centerList()->size(), 23u);
}

TEST_F(QVConfigModelTest, FailedNextPageIsAskedAgain) {
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(12, 40)));
    // The failed next page is still posted, with the server's status as its result.
    ASSERT_NO_FATAL_FAILURE(noticeReply(true, failure(-5)));
    EXPECT_EQ(resultOf(notices.last()), -5);
    EXPECT_EQ(model->noticeList()->size(), 12u);

    // The failure left page 2 unasked, so this "more" asks page 2 again and the list reaches 24.
    ASSERT_NO_FATAL_FAILURE(noticeReply(true, noticePage(12, 40, 13)));
    const auto sent = bodies(kNoticeCommand);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1]["pageno"], 2);
    EXPECT_EQ(sent[2]["pageno"], 2);
    EXPECT_EQ(model->noticeList()->size(), 24u);
}

TEST_F(QVConfigModelTest, FailedFirstPageKeepsTheOldList) {
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(12, 20)));
    // A failed refresh is posted but changes nothing: list, total and paging stay as the 12-of-20
    // page left them.
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, failure(9)));
    EXPECT_EQ(resultOf(notices.last()), 9);
    ASSERT_TRUE(model->noticeList());
    EXPECT_EQ(model->noticeList()->size(), 12u);
    EXPECT_EQ(model->totalNoticeCount(), 20);
    EXPECT_TRUE(model->hasMoreNoticeList());
}

TEST_F(QVConfigModelTest, FailedFirstReplyLeavesNoList) {
    ASSERT_NO_FATAL_FAILURE(helpReply(false, failure(-5)));
    EXPECT_EQ(resultOf(help.last()), -5);
    // A failure with nothing held before leaves no list at all, not an empty one.
    EXPECT_FALSE(model->centerList());
}

// Each reply is filed under the list whose query it answers, whatever was
// asked after it.
TEST_F(QVConfigModelTest, OverlappingQueriesAreFiledByTheirOwnType) {
    sim->setHandler(kNoticeCommand, [](const sim::RecordedRequest& request) {
        const int type = request.params.value("type", -1);
        if (type == 0) return noticePage(4, 4, 1, "notice-");
        if (type == 1) return noticePage(12, 30, 100, "help-");
        return noticePage(1, 1, 900, "about-");
    });
    // Three queries go out back to back; the recorded type follows the last one, yet each reply
    // lands by the type of its own request.
    model->queryNotice(false);
    model->queryHelpCenter(false);
    model->queryAboutContext();
    EXPECT_EQ(model->noticeType(), 2);
    ASSERT_TRUE(await([&] { return notices.count() && help.count() && about.count(); }));
    // None of the three overlapping queries was dropped.
    EXPECT_EQ(sim->requests(kNoticeCommand).size(), 3u);

    EXPECT_EQ(notices.count(), 1u);
    EXPECT_EQ(help.count(), 1u);
    EXPECT_EQ(about.count(), 1u);
    EXPECT_EQ(titles(model->noticeList()),
              (std::vector<std::string>{"notice-1", "notice-2", "notice-3", "notice-4"}));
    EXPECT_EQ(model->totalNoticeCount(), 4);
    ASSERT_TRUE(model->centerList());
    EXPECT_EQ(model->centerList()->size(), 12u);
    EXPECT_EQ(model->centerList()->front()->title, "help-100");
    EXPECT_EQ(model->totalCenterCount(), 30);
    ASSERT_NE(model->aboutUs(), nullptr);
    EXPECT_EQ(model->aboutUs()->title, "about-900");
    EXPECT_EQ(model->noticeType(), 2);
}

TEST_F(QVConfigModelTest, AboutTakesTheFirstEntryOrNone) {
    struct Case {
        const char* name;
        Json reply;
        std::optional<std::string> title; // none: no about text
        std::int32_t result;
    };
    const Case cases[] = {
        {"one entry", noticePage(1, 1, 7, "about-"), "about-7", 0},
        {"failure keeps it", failure(9), "about-7", 9},
        {"no entries", noticePage(0, 0), std::nullopt, 0},
    };
    // The cases share one model, so their order matters: the failure case relies on about-7 held
    // from the case before.
    std::size_t posts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->queueReply(kNoticeCommand, c.reply);
        model->queryAboutContext();
        ASSERT_TRUE(awaitPosts(about, ++posts));
        EXPECT_EQ(resultOf(about.last()), c.result);
        if (c.title) {
            ASSERT_NE(model->aboutUs(), nullptr);
            EXPECT_EQ(model->aboutUs()->title, *c.title);
            EXPECT_EQ(model->aboutUs()->content, "<p>" + *c.title + "</p>");
        } else {
            EXPECT_EQ(model->aboutUs(), nullptr);
        }
    }
    EXPECT_EQ(notices.count(), 0u);
    EXPECT_EQ(help.count(), 0u);
}

TEST_F(QVConfigModelTest, ReplyOfAnotherTypeIsNeitherFiledNorPosted) {
    ASSERT_NO_FATAL_FAILURE(noticeReply(false, noticePage(3, 3)));
    sim->queueReply(kNoticeCommand, noticePage(5, 5, 50));
    // This request does not come from the model, so its reply must be neither filed in a list nor
    // posted.
    service->queryCompanyNotice(1, 12, 5, 0);
    // The wait is on the request count, since no post will come from this reply.
    ASSERT_TRUE(awaitRequests(kNoticeCommand, 2));
    // The about text asked once the server holds that query comes after it.
    sim->queueReply(kNoticeCommand, noticePage(1, 1, 7, "about-"));
    model->queryAboutContext();
    ASSERT_TRUE(awaitPosts(about, 1));
    // Still one notice post: the reply to the direct request was not posted.
    EXPECT_EQ(notices.count(), 1u);
    EXPECT_EQ(help.count(), 0u);
    EXPECT_EQ(about.count(), 1u);
    EXPECT_EQ(model->noticeList()->size(), 3u);
    EXPECT_FALSE(model->centerList());
}

TEST_F(QVConfigModelTest, VersionCheckIsKeptOnSuccessOnly) {
    PostRecorder checks{std::string(QVNotificationName::check_version)};
    sim->queueReply("checkVersion", {{"statusCode", 0},
                                     {"statusMessage", ""},
                                     {"flag", 3},
                                     {"desc", "修复若干问题"},
                                     {"url", "https://example.invalid/app"}});
    model->checkVersion();
    ASSERT_TRUE(awaitPosts(checks, 1));
    EXPECT_EQ(resultOf(checks.last()), 0);
    ASSERT_NE(model->versionUpdate(), nullptr);
    // The reply's flag 3 is expected as kForcedUpdate.
    EXPECT_EQ(model->versionUpdate()->flag, UpdateInfo::kForcedUpdate);
    EXPECT_EQ(model->versionUpdate()->url, "https://example.invalid/app");

    // A failed check is posted with its status but leaves the update info held from before.
    sim->queueReply("checkVersion", failure(9));
    model->checkVersion();
    ASSERT_TRUE(awaitPosts(checks, 2));
    EXPECT_EQ(resultOf(checks.last()), 9);
    ASSERT_NE(model->versionUpdate(), nullptr);
    EXPECT_EQ(model->versionUpdate()->flag, UpdateInfo::kForcedUpdate);
}

TEST_F(QVConfigModelTest, NewestNoticeIdIsKeptAndAnnouncedWithoutObject) {
    PostRecorder ids{std::string(QVNotificationName::new_noticeid)};
    // No reply is queued, so the simulator's own answer gives id 3.
    model->queryNewNoticeId();
    ASSERT_TRUE(awaitPosts(ids, 1));
    EXPECT_EQ(ids.last().object, nullptr);
    EXPECT_EQ(model->newNoticeId(), 3);

    // A failure never reaches the model: the id stays, nothing is posted.
    sim->queueReply("getIdForNewCompanyNotice", failure(9));
    model->queryNewNoticeId();
    // There is no post to wait for, so the wait is on the second request reaching the server.
    ASSERT_TRUE(awaitRequests("getIdForNewCompanyNotice", 2));
    EXPECT_EQ(model->newNoticeId(), 3);
    // The next query, sent once the server holds that one, is answered after.
    sim->queueReply("getIdForNewCompanyNotice", {{"statusCode", 0}, {"id", 4}});
    model->queryNewNoticeId();
    ASSERT_TRUE(awaitPosts(ids, 2));
    // Two posts: the first success and this one; the failure in between posted nothing.
    EXPECT_EQ(ids.count(), 2u);
    EXPECT_EQ(model->newNoticeId(), 4);
}

} // namespace
