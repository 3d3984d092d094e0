#pragma once

#include "core/models/records/DebtAgreementInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/SystemConfigs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

// Makes the records of the debt-transfer replies. Every function accepts any
// JSON value and always returns a record.
class DebtReplyParser {
public:
    using Json = nlohmann::json;

    // An item of the market's "debtList".
    static std::shared_ptr<DebtInfo> debtInfo(const Json& item);
    // The reply of "searchDebtDetail" for the requested `debtId`; its
    // deadline is read from the main queue's clock.
    static std::shared_ptr<DebtDetail> debtDetail(const Json& reply, std::int32_t debtId);
    // An item of the user's "debtList", asked with the category bits
    // `statuses`.
    static std::shared_ptr<DebtTradeInfo> debtTradeInfo(const Json& item, std::uint64_t statuses);
    // The reply of "getDebtAgreement".
    static std::shared_ptr<DebtAgreementInfo> debtAgreementInfo(const Json& reply);
    // The reply of "searchSys".
    static std::shared_ptr<SystemConfigs> systemConfigs(const Json& reply);

    // The category of one of the user's debts: status 200 is 2 (on sale),
    // 300 is 4 (sold), any other is the asked category bits.
    static std::int64_t ownDebtCategory(std::int32_t status, std::uint64_t statuses);
};
