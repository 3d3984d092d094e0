/*
 * Checks BRQStatistics, the static front for statistics records, against a RecordingSender that
 * captures each app info and event instead of sending it. Each test installs that sender with
 * initialize, clears the static user id and swaps in the run loop's test clock. TearDown installs
 * nullptr, so later tests cannot reach the sender. Records are stamped at the moment of the call,
 * so the tests read timestamps, user ids and session ids straight from the captured records, and
 * the session id from BRQStatisticsImpl.
 */
#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/BRQStatisticsImpl.h"
#include "core/foundation/stats/IBRQStatisticsProtocol.h"
#include "core/foundation/stats/QVStatsAppInfo.h"
#include "core/foundation/stats/QVStatsEvent.h"
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the records in call order so tests can index them.
class RecordingSender : public IBRQStatisticsProtocol {
public:
    void sendAppInfo(const std::shared_ptr<QVStatsAppInfo>& info) override { appInfos.push_back(info); }
    void sendStatsEvent(const std::shared_ptr<QVStatsEvent>& event) override { events.push_back(event); }

    std::vector<std::shared_ptr<QVStatsAppInfo>> appInfos;
    std::vector<std::shared_ptr<QVStatsEvent>> events;
};

class BRQStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = base::RunLoop::main().useTestClock();
        BRQStatistics::initialize(sender_);
        // The user id is shared static state, so it is cleared to keep one test's login out of the
        // next.
        BRQStatistics::setUserID(std::nullopt);
    }
    void TearDown() override { BRQStatistics::initialize(nullptr); }

    std::shared_ptr<base::TestClock> clock_;
    std::shared_ptr<RecordingSender> sender_ = std::make_shared<RecordingSender>();
};

TEST_F(BRQStatisticsTest, EventCarriesTheTableValuesAndIsStampedAtSending) {
    // The named action supplies page 104, control 1 and event 4 from its table. For the numeric
    // call, page 110 and control 9 come from its second and third arguments.
    BRQStatistics::sendEvent(QVStatsActions::HomeRecommendedProduct, nlohmann::json{{"loanId", 12}});
    clock_->advance(std::chrono::seconds(2));
    BRQStatistics::sendEvent(4, 110, 9);

    ASSERT_EQ(sender_->events.size(), 2u);
    const auto& first = *sender_->events[0];
    EXPECT_EQ(first.pageId, 104);
    EXPECT_EQ(first.controlId, 1);
    EXPECT_EQ(first.eventId, 4);
    EXPECT_EQ(first.param, (nlohmann::json{{"loanId", 12}}));
    // Timestamps come from the clock at sending: the test clock starts at 1700000000000 ms, and
    // the second event lands 2000 ms later.
    EXPECT_EQ(first.timestamp, 1'700'000'000'000u);
    const auto& second = *sender_->events[1];
    EXPECT_EQ(second.pageId, 110);
    EXPECT_EQ(second.controlId, 9);
    EXPECT_EQ(second.param, std::nullopt);
    EXPECT_EQ(second.timestamp, 1'700'000'002'000u);
}

TEST_F(BRQStatisticsTest, NullParamsCountAsNone) {
    // A null JSON value is treated like no param at all, so the body has no param key.
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin, nlohmann::json());
    ASSERT_EQ(sender_->events.size(), 1u);
    EXPECT_FALSE(sender_->events[0]->toDictionary().contains("param"));
}

TEST_F(BRQStatisticsTest, UserIdIsEmptyBeforeLoginAndStaysOnceSet) {
    // Events sent before any setUserID carry an empty id, not a missing one.
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin);
    BRQStatistics::setUserID("10086");
    BRQStatistics::sendEvent(QVStatsActions::AccountInvestRecord);
    // Nothing but a new id replaces it: the events after it carry it, the
    // logout row's own event among them. (That a real logout keeps it is
    // shown with the user model.)
    BRQStatistics::sendEvent(QVStatsActions::MoreLogout);
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin);

    ASSERT_EQ(sender_->events.size(), 4u);
    EXPECT_EQ(sender_->events[0]->userId, "");
    EXPECT_EQ(sender_->events[1]->userId, "10086");
    EXPECT_EQ(sender_->events[3]->userId, "10086");
}

TEST_F(BRQStatisticsTest, OneStatisticsSessionPerRun) {
    BRQStatistics::sendAppInfo();
    clock_->advance(std::chrono::seconds(5));
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin);
    BRQStatistics::sendAppInfo();

    // The session id is the device UUID, a hash sign, then digits only. It stays the same across 5
    // s of clock and both app infos, and the event shares it.
    const std::string session = BRQStatisticsImpl::getInstance().sessionID();
    const std::string prefix = QVDeviceUtils::getUUID() + "#";
    ASSERT_EQ(session.rfind(prefix, 0), 0u) << session;
    EXPECT_GT(session.size(), prefix.size());
    EXPECT_EQ(session.find_first_not_of("0123456789", prefix.size()), std::string::npos) << session;
    ASSERT_EQ(sender_->appInfos.size(), 2u);
    EXPECT_EQ(sender_->appInfos[0]->sessId, session);
    EXPECT_EQ(sender_->appInfos[1]->sessId, session);
    EXPECT_EQ(sender_->events.at(0)->sessId, session);
}

TEST_F(BRQStatisticsTest, AppInfoDescribesThisDevice) {
    BRQStatistics::sendAppInfo();
    ASSERT_EQ(sender_->appInfos.size(), 1u);
    const auto& info = *sender_->appInfos[0];
    EXPECT_EQ(info.uuid, QVDeviceUtils::getUUID());
    EXPECT_EQ(info.model, QVDeviceUtils::currentMachineName());
    EXPECT_EQ(info.osVer, QVDeviceUtils::systemVersion());
    EXPECT_EQ(info.appVer, QVDeviceUtils::appVersion());
    EXPECT_EQ(info.opType, QVDeviceUtils::currentOperator());
    EXPECT_EQ(info.timestamp, 1'700'000'000'000u);
}

TEST_F(BRQStatisticsTest, OnlyAReachableNetworkSendsTheAppInfo) {
    // Statuses 1 and 2 send exactly one app info, while -1, 0 and 3 send none.
    const struct {
        std::int64_t status;
        std::size_t sent;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        sender_->appInfos.clear();
        BRQStatistics::networkStatusChanged(c.status);
        EXPECT_EQ(sender_->appInfos.size(), c.sent) << c.status;
    }
}

TEST_F(BRQStatisticsTest, WithoutASenderRecordsGoNowhere) {
    // With nullptr installed, sends are dropped, and the earlier sender receives nothing.
    BRQStatistics::initialize(nullptr);
    BRQStatistics::sendAppInfo();
    BRQStatistics::sendEvent(QVStatsActions::LoginLogin);
    EXPECT_TRUE(sender_->appInfos.empty());
    EXPECT_TRUE(sender_->events.empty());
}

} // namespace
