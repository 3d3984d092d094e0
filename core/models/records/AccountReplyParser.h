#pragma once

#include "core/models/records/AccountInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/models/records/FundsFlow.h"
#include "core/models/records/PointRecord.h"
#include "core/models/records/RedEnvelope.h"
#include "core/models/records/UserPoint.h"

#include <nlohmann/json.hpp>

#include <memory>

// Makes the records of the account replies. Every function accepts any JSON
// value and always returns a record.
class AccountReplyParser {
public:
    using Json = nlohmann::json;

    // The reply of "getMyAccount", with its asset figures.
    static std::shared_ptr<AccountInfo> accountInfo(const Json& reply);
    // The reply of the balance query (its "errorMsg" rule is the caller's).
    static std::shared_ptr<BalanceInfo> balanceInfo(const Json& reply);
    // An item of "moneyRecordList".
    static std::shared_ptr<FundsFlow> fundsFlow(const Json& item);
    // An item of the user's "redMoneyList".
    static std::shared_ptr<RedEnvelope> redEnvelope(const Json& item);
    // The reply of "getUserScore".
    static std::shared_ptr<UserPoint> userPoint(const Json& reply);
    // An item of "scoreList".
    static std::shared_ptr<PointRecord> pointRecord(const Json& item);
};
