#pragma once

#include "core/models/records/BannerInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/InvestRecord.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/RedEnvelope.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

// Makes the records of the loan and investment replies, one reply item at a
// time. Every function accepts any JSON value and always returns a record.
class LoanReplyParser {
public:
    using Json = nlohmann::json;

    // An item of "bannerList".
    static std::shared_ptr<BannerInfo> bannerInfo(const Json& item);
    // An item of the product lists' "investList".
    static std::shared_ptr<LoanInfo> loanInfo(const Json& item);
    // The reply of "searchLoanDetail"; its deadline is read from the main
    // queue's clock.
    static std::shared_ptr<LoanDetail> loanDetail(const Json& reply);
    // An item of "loanProjectDocList".
    static std::shared_ptr<ProductFileInfo> productFileInfo(const Json& item);
    // An item of a loan's "investList"; `loanId` is the requested loan.
    static std::shared_ptr<InvestRecord> investRecord(const Json& item, std::int32_t loanId);
    // An item of "investRedMoneyList".
    static std::shared_ptr<RedEnvelope> availableRedEnvelope(const Json& item);
    // An item of the user's "investList".
    static std::shared_ptr<InvestInfo> investInfo(const Json& item);

    // The list status as the screens know it: 300 and 301 stay, 302, 400,
    // 500 and 600 are closed (500), any other value is 0.
    static std::int32_t listStatus(std::int64_t status);
};
