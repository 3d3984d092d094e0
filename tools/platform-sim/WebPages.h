#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace sim {

// The platform's web pages as small HTML pages. A payment page ("start-..."
// paths and "debt/debtAgreementOut") shows its parameters and two links that
// report back to the app through the "p2p" scheme:
//   p2p://<page>?status=1&message=<percent-escaped UTF-8 text>   success
//   p2p://<page>?status=-100&message=...                         session expired
// The static agreement pages are "static/agreement/<name>.html".
class WebPages {
public:
    static bool isPaymentPage(const std::string& page);
    // The page for "start-recharge" and the like, or none for other paths.
    static std::optional<std::string> paymentPage(const std::string& page, const nlohmann::json& query);
    // The agreement page for "sytk", "ystk" and the other agreement names.
    static std::string agreementPage(const std::string& name);
    static std::string outcomeLink(const std::string& page, int status, const std::string& message);
    static std::string percentEscape(const std::string& text);
    static std::string htmlEscape(const std::string& text);
};

} // namespace sim
