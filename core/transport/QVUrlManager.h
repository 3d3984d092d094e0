#pragma once

#include <cstdint>
#include <string>

// The process-wide server host type and the server addresses made from it.
// Types 0 and 1 are the development servers, 2 and 3 the test server (plain
// and HTTPS), 4 and every other value the production server. Scheme and
// default port are fixed per type; the host ("/hosts/<type>/host") and,
// where set, the port ("/hosts/<type>/port") are settings.
class QVUrlManager {
public:
    static void setHost(std::int64_t type);
    static std::int64_t getHost();

    // Always ends in "/".
    static std::string getBaseUrl();
    static std::string getProtocolUrl();
    static std::string getUpLoadUrl();
    static std::string getWebSiteUrl(const std::string& name);
    static std::string getRegistUseTerms();
    static std::string getRegistPrivacyTerms();
    static std::string getAgreementName();
    static std::string getInvestProtocol();
    static std::string getTransferProtocol();
    static std::string getDebtInvestProtocol();
};
