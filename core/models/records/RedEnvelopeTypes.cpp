/*
 * Maps red envelope kinds between their bit values and the wire forms: single way numbers,
 * comma-separated way lists and Chinese names. Unknown inputs give 0, and most of them log a
 * warning. The reverse mapping builds a comma-separated way list from the set bits, in a fixed
 * order.
 */
#include "core/models/records/RedEnvelopeTypes.h"

#include "core/foundation/QVLog.h"
#include "core/models/records/ReplyReader.h"

#include <array>

namespace {

// True when the entry starts with a digit after blanks and one sign. This keeps a word such as
// "abc" from reading as way 0, which is what leadingInt64 gives for text without digits.
bool isWayNumber(std::string_view entry) {
    std::size_t at = entry.find_first_not_of(" \t");
    if (at == std::string_view::npos) return false;
    if (entry[at] == '+' || entry[at] == '-') ++at;
    return at < entry.size() && entry[at] >= '0' && entry[at] <= '9';
}

} // namespace

std::int64_t RedEnvelopeTypes::convertIntToRedEnvelopeType(std::int32_t way) {
    switch (way) {
    case 0: return kVoucher;
    case 1: return kInterestCoupon;
    case 2: return kTrialMoney;
    default:
        QVLog::warning("Unknown red envelope way: %d", way);
        return 0;
    }
}

std::int64_t RedEnvelopeTypes::convertWayToRedEnvelopeTypes(const std::optional<std::string>& ways) {
    if (!ways) return 0;
    std::int64_t types = 0;
    std::string_view rest = *ways;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Blank entries, such as those from "0,,2" or a trailing comma, are skipped without a
        // warning.
        if (entry.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (!isWayNumber(entry)) {
            QVLog::warning("Unknonw way: %s", std::string(entry));
            continue;
        }
        // Text after the digits is ignored: " 2x" reads as way 2.
        std::int64_t way = ReplyReader::leadingInt64(entry);
        switch (way) {
        case 0: types |= kVoucher; break;
        case 1: types |= kInterestCoupon; break;
        case 2: types |= kTrialMoney; break;
        default: QVLog::warning("Unknonw way: %d", way); break;
        }
    }
    return types;
}

std::int64_t RedEnvelopeTypes::convertStringToRedEnvelopeType(const std::optional<std::string>& name) {
    if (name == "代金券") return kVoucher;
    if (name == "加息券") return kInterestCoupon;
    if (name == "体验金") return kTrialMoney;
    QVLog::warning("Unknown red envelope way: %s", name.value_or("(null)"));
    return 0;
}

std::string RedEnvelopeTypes::convertRedEnvelopeTypeToWay(std::int64_t types) {
    // The table fixes the output order whatever bits are set: 6 gives "1,2", and 7 gives "0,1,2".
    static constexpr std::array<std::pair<std::int64_t, const char*>, 3> kWays{
        {{kVoucher, "0"}, {kInterestCoupon, "1"}, {kTrialMoney, "2"}}};
    std::string ways;
    for (const auto& [bit, way] : kWays) {
        if ((types & bit) == 0) continue;
        if (!ways.empty()) ways += ',';
        ways += way;
    }
    return ways;
}
