#include "core/foundation/QVCheckInfoUtils.h"

#include "platform/base/Regex.h"

// Each rule is compiled once, case-insensitively, on first use. [0-9] stands
// where a looser rule would write \d, which also takes full-width and other
// scripts' digits that the server does not read as numbers.
namespace {

bool matches(const base::Regex& rule, std::string_view text) { return rule.matches(text); }

} // namespace

bool QVCheckInfoUtils::phoneNumCheckout(std::string_view text) {
    static const base::Regex rule(R"(^1[3578][0-9]{9}$)", true);
    return matches(rule, text);
}

bool QVCheckInfoUtils::passwordCheckout(std::string_view text) {
    static const base::Regex rule(R"(^(?!^[0-9]+$)(?!^[A-z]+$)(?!^[^A-z0-9]+$)^.{6,16}$)", true);
    return matches(rule, text);
}

bool QVCheckInfoUtils::identityCardCheckout(std::string_view text) {
    static const base::Regex rule(R"(^([0-9]{15}$|^[0-9]{18}$|^[0-9]{17}([0-9]|X|x))$)", true);
    return matches(rule, text);
}

bool QVCheckInfoUtils::spacingCheckout(std::string_view text) {
    static const base::Regex rule(R"(^[^\s]*$)", true);
    return !matches(rule, text);
}

bool QVCheckInfoUtils::numberCheckout(std::string_view text) {
    static const base::Regex rule(R"(^[0-9]+(\.[0-9]+)?$)", true);
    return matches(rule, text);
}

bool QVCheckInfoUtils::amountOfChargeAndCashCheckou(std::string_view text) {
    static const base::Regex rule(R"(^[0-9]+(\.[0-9]{1,2})?$)", true);
    return matches(rule, text);
}
