#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The kinds of red envelope as bits (1 voucher, 2 interest coupon, 4 trial
// money) and their forms on the wire: the way numbers 0, 1 and 2 name the
// same three kinds, and the replies of the user's own red envelopes name
// them in Chinese.
class RedEnvelopeTypes {
public:
    static constexpr std::int64_t kVoucher = 1;
    static constexpr std::int64_t kInterestCoupon = 2;
    static constexpr std::int64_t kTrialMoney = 4;

    // 0 → 1, 1 → 2, 2 → 4; any other way is 0, with a warning.
    static std::int64_t convertIntToRedEnvelopeType(std::int32_t way);
    // "0,2" → 5: the bits of the comma-separated way numbers. A number of no
    // known way adds nothing and is warned about; an entry that is no number
    // at all adds nothing, and empty entries are skipped; nil or empty is 0.
    static std::int64_t convertWayToRedEnvelopeTypes(const std::optional<std::string>& ways);
    // "代金券" → 1, "加息券" → 2, "体验金" → 4; any other name (or nil) is 0,
    // with a warning.
    static std::int64_t convertStringToRedEnvelopeType(const std::optional<std::string>& name);
    // The way numbers of the set bits, in the order 1, 2, 4, joined by ",";
    // the empty text when none of the three bits is set.
    static std::string convertRedEnvelopeTypeToWay(std::int64_t types);
};
