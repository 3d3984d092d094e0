#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class IBRQStatisticsProtocol;
class QVStatsEvent;

// The one object behind BRQStatistics: the statistics session id of this
// run, the user id of the last login and the sender. Main queue only.
class BRQStatisticsImpl {
public:
    // Made on first use.
    static BRQStatisticsImpl& getInstance();

    BRQStatisticsImpl(const BRQStatisticsImpl&) = delete;
    BRQStatisticsImpl& operator=(const BRQStatisticsImpl&) = delete;

    // Builds the app-information record and hands it to the sender.
    void sendAppInfo();
    // Stamps the event with the session id, the user id and the time, and
    // hands it to the sender.
    void sendEvent(const std::shared_ptr<QVStatsEvent>& event);

    // "<vendor identifier>#<milliseconds at start>", fixed for the run.
    const std::string& sessionID() const { return sessionID_; }
    // The empty text while none is set.
    std::string userID() const { return userID_.value_or(std::string()); }
    void setUserID(std::optional<std::string> userID) { userID_ = std::move(userID); }

    // Records go nowhere while there is no sender.
    const std::shared_ptr<IBRQStatisticsProtocol>& protocol() const { return protocol_; }
    void setProtocol(std::shared_ptr<IBRQStatisticsProtocol> protocol) { protocol_ = std::move(protocol); }

private:
    BRQStatisticsImpl();

    std::string sessionID_;
    std::optional<std::string> userID_;
    std::shared_ptr<IBRQStatisticsProtocol> protocol_;
};
