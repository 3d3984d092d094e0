/*
 * Checks how QVHttpsConfigure turns PKCS#12 certificate bundles into an identity and a trust list,
 * and which trust policy it builds from a certificates folder. readBytes loads a bundle from disk.
 * CertificateFolder stages copies of the harness's bundles in a temporary folder and points
 * $QV_CERTIFICATES at it while it lives, so qv_setHttpsConfig sees only what the test put there.
 * Import tests call extractIdentity and read its status out-parameter. Policy tests read the
 * captured log and the returned net::TrustPolicy.
 */
#include "core/transport/QVHttpsConfigure.h"

#include "tests/support/LogCapture.h"
#include "platform/base/AppFolders.h"
#include "platform/base/AppSettings.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using sim::SimHarness;

// Reads the whole file as raw bytes. If the file cannot be opened the stream fails, the iterator
// range is empty and the result is an empty vector rather than an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A certificates folder of the test's own, with the given files copied in
// under the given names; $QV_CERTIFICATES points at it while it lives.
class CertificateFolder {
public:
    explicit CertificateFolder(std::initializer_list<std::pair<const char*, const char*>> copies)
        : folder_(base::AppFolders::tmp() / "certificates") {
        std::filesystem::create_directories(folder_);
        for (const auto& [from, to] : copies) {
            std::filesystem::copy_file(SimHarness::certificatesFolder() / from, folder_ / to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The nonzero third argument overwrites any value an earlier test left in the variable.
        setenv("QV_CERTIFICATES", folder_.c_str(), 1);
    }
    // Clears the variable and deletes the folder, so the next test starts with neither.
    ~CertificateFolder() {
        unsetenv("QV_CERTIFICATES");
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

TEST(QVHttpsConfigure, ImportsTheCertificateOfTheResourceWithThePassphrase) {
    std::optional<QVHttpsConfigure::Identity> identity;
    QVHttpsConfigure::Trust trust;
    // -99 is a sentinel: if extractIdentity never wrote the status, the comparison with ok below
    // would fail.
    std::int32_t status = -99;
    ASSERT_TRUE(QVHttpsConfigure::extractIdentity(identity, trust, readBytes(QVHttpsConfigure::resourcePath("test_server")),
                                                  &status));
    EXPECT_EQ(status, crypto::Pkcs12::ok);
    const auto der = QVHttpsConfigure::getCertificateData(identity);
    ASSERT_TRUE(der);
    EXPECT_FALSE(der->empty());
    // The trust list must hold exactly one certificate, byte for byte the DER data that
    // getCertificateData returns for the identity.
    ASSERT_EQ(trust.size(), 1u);
    EXPECT_EQ(trust.front(), *der);
}

TEST(QVHttpsConfigure, ImportFailuresCarryTheirStatus) {
    std::optional<QVHttpsConfigure::Identity> identity;
    QVHttpsConfigure::Trust trust;
    std::int32_t status = 0;
    // An empty buffer and three bytes that form no bundle both report unreadable, not a passphrase
    // problem.
    EXPECT_FALSE(QVHttpsConfigure::extractIdentity(identity, trust, {}, &status));
    EXPECT_EQ(status, crypto::Pkcs12::unreadable);
    EXPECT_FALSE(QVHttpsConfigure::extractIdentity(identity, trust, {'n', 'o', 't'}, &status));
    EXPECT_EQ(status, crypto::Pkcs12::unreadable);

    // A wrong passphrase in the settings makes the real bundle fail with badPassphrase. reload
    // then restores the file's settings, so later tests do not inherit the wrong one.
    base::AppSettings::shared().set("/certificatePassphrase", "wrongpass1");
    EXPECT_FALSE(QVHttpsConfigure::extractIdentity(identity, trust,
                                                   readBytes(QVHttpsConfigure::resourcePath("trust_server")), &status));
    EXPECT_EQ(status, crypto::Pkcs12::badPassphrase);
    base::AppSettings::shared().reload();
    // After every import failed, identity is still empty, and getCertificateData on an empty
    // identity yields nothing.
    EXPECT_FALSE(identity);
    EXPECT_FALSE(QVHttpsConfigure::getCertificateData(identity));
}

TEST(QVHttpsConfigure, AMissingResourceLogsBothLinesAndTrustsNothing) {
    CertificateFolder empty({});
    LogCapture log;
    // With an empty folder, the test expects two logged errors and a policy that refuses every
    // connection.
    const net::TrustPolicy policy = QVHttpsConfigure::qv_setHttpsConfig(true);
    const std::string lines = log.take();

    EXPECT_TRUE(policy.refusesEveryConnection());
    EXPECT_NE(lines.find("[E] https certificate decipher failed with error code -1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("[E] https certificate get data failed with error code -3\n"), std::string::npos) << lines;
}

TEST(QVHttpsConfigure, ProductionTakesTrustServerAndTheTestHostsTestServer) {
    CertificateFolder onlyProduction({{"trust_server.p12", "trust_server.p12"}});
    LogCapture log;
    // With only trust_server.p12 present, true gets a usable pinned policy. false finds no
    // test_server bundle and refuses everything. defaultSecurityPolicy uses system trust.
    EXPECT_FALSE(QVHttpsConfigure::qv_setHttpsConfig(true).refusesEveryConnection());
    EXPECT_TRUE(QVHttpsConfigure::qv_setHttpsConfig(false).refusesEveryConnection());
    EXPECT_EQ(QVHttpsConfigure::qv_setHttpsConfig(true).mode(), net::TrustPolicy::Mode::pinned);
    EXPECT_EQ(QVHttpsConfigure::defaultSecurityPolicy().mode(), net::TrustPolicy::Mode::system);
}

} // namespace
