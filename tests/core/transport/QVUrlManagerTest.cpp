/*
 * Checks how QVUrlManager builds addresses from a host type. setHost logs and stores the type, and
 * getBaseUrl combines a scheme, host and port chosen by that type and by the settings. The other
 * getters append fixed paths to that base. Setting changes are undone by reloading AppSettings, so
 * cases do not leak into each other.
 */
#include "core/transport/QVUrlManager.h"

#include "tests/support/LogCapture.h"

#include "platform/base/AppSettings.h"

#include <gtest/gtest.h>

namespace {

struct HostCase {
    std::int64_t type;
    const char* baseUrl; // with the hosts of resources/settings.json
};

// Lets gtest name a parameter case by its type alone when reporting it.
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << "type " << c.type;
}

class QVUrlManagerHosts : public ::testing::TestWithParam<HostCase> {
protected:
    // Reloading after each case undoes any setting the case changed.
    void TearDown() override { base::AppSettings::shared().reload(); }
};

TEST_P(QVUrlManagerHosts, SchemeAndPortFollowTheTypeAndTheHostIsASetting) {
    LogCapture log;
    QVUrlManager::setHost(GetParam().type);
    EXPECT_NE(log.take().find("[I] Host type: " + std::to_string(GetParam().type) + "\n"), std::string::npos);
    EXPECT_EQ(QVUrlManager::getHost(), GetParam().type);
    EXPECT_EQ(QVUrlManager::getBaseUrl(), GetParam().baseUrl);
}

// Types 4, 5 and -1 give the same base URL, so a negative or unlisted type gets type 4's address.
INSTANTIATE_TEST_SUITE_P(Types, QVUrlManagerHosts,
                         ::testing::Values(HostCase{0, "http://127.0.0.1:35003/"},
                                           HostCase{1, "http://127.0.0.1:9081/"},
                                           HostCase{2, "http://localhost:6101/"},
                                           HostCase{3, "https://localhost:6109/"},
                                           HostCase{4, "https://localhost:6106/"},
                                           HostCase{5, "https://localhost:6106/"},
                                           HostCase{-1, "https://localhost:6106/"}));

TEST(QVUrlManager, DerivedAddressesArePlainConcatenations) {
    QVUrlManager::setHost(4);
    const std::string base = "https://localhost:6106/";
    EXPECT_EQ(QVUrlManager::getProtocolUrl(), base + "message/");
    EXPECT_EQ(QVUrlManager::getUpLoadUrl(), base + "fileupload/png/");
    EXPECT_EQ(QVUrlManager::getWebSiteUrl("a b"), base + "static/agreement/a b.html");
    EXPECT_EQ(QVUrlManager::getRegistUseTerms(), base + "static/agreement/sytk.html");
    EXPECT_EQ(QVUrlManager::getRegistPrivacyTerms(), base + "static/agreement/ystk.html");
    EXPECT_EQ(QVUrlManager::getAgreementName(), base + "static/agreement/xymc.html");
    EXPECT_EQ(QVUrlManager::getInvestProtocol(), base + "static/agreement/brqjytzxy.html");
    EXPECT_EQ(QVUrlManager::getTransferProtocol(), base + "static/agreement/xymc.html");
    EXPECT_EQ(QVUrlManager::getDebtInvestProtocol(), base + "static/agreement/xymc.html");
}

// Type 7 falls back to the same entry as type 4, so a port set under /hosts/4 shows up in its base
// URL.
TEST(QVUrlManager, ASettingOverridesThePortOfAType) {
    base::AppSettings::shared().set("/hosts/4/port", 40123);
    QVUrlManager::setHost(7);
    EXPECT_EQ(QVUrlManager::getBaseUrl(), "https://localhost:40123/");
    // This plain TEST has no TearDown, so it reloads itself. EXPECT does not abort, so the reload
    // runs even when the check fails.
    base::AppSettings::shared().reload();
}

} // namespace
