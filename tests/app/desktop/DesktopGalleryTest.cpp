#include "DesktopProgram.h"
#include "QtTestApplication.h"

#include "platform/base/keychain/SecretServiceCredentialStore.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace desktop::testing {
namespace {

// The names of the pictures the gallery's steps take, in order.
std::vector<std::string> pictureNames(const std::string& script) {
    std::ifstream in(script);
    std::vector<std::string> names;
    static const std::regex step(R"(^\s*screenshot\s+(\S+)\s*$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, step)) names.push_back(match[1]);
    }
    return names;
}

// What a person's own runs leave: the second demo user skipped the pattern
// set-up (his lock switched off, an empty pattern kept), and the first one
// has a pattern kept in the keyring. The keyring's item is planted only in
// the tests' throwaway keyring, never in a person's.
const char* const kPersonsDefaults =
    R"({"STATUS_13700000000": false, "USERNAME_13700000000": "13700000000",)"
    R"( "key_last_login_username": "13700000000", "key_user_phonenumber": "13700000000"})";
bool throwawayKeyring() {
    const char* required = std::getenv("QV_REQUIRE_SECRET_SERVICE");
    return required && std::string(required) == "1" && base::SecretServiceCredentialStore::isAvailable();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The gallery as CI runs it: the program, off the screen, on the simulator
// with the demo data, through every screen, for a person whose own runs
// left their marks (a scripted run has its own folders and keyring items,
// and leaves the person's as they were). A failed step (a text that is not
// on screen, a screen that did not open) or a fault of look that a program
// can see fails it; every screen gets its picture, painted.
TEST(DesktopGallery, EveryScreenIsReachedAndPaintedWithoutAFaultOfLook) {
    const auto names = pictureNames(QV_GALLERY_SCRIPT);
    ASSERT_GE(names.size(), 40u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";

    sim::SimHarness sim({.tls = true, .demoFixtures = true});
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::string dir = work.path().toStdString();
    const QString overlay = writeSimulatorOverlay(dir, sim->port(), 0);
    QDir().mkpath(QString::fromStdString(dir + "/gallery"));
    const std::string personsFile = dir + "/person/lending-client/Library/Preferences/user-defaults.json";
    QDir().mkpath(QString::fromStdString(dir + "/person/lending-client/Library/Preferences"));
    std::ofstream(personsFile) << kPersonsDefaults;
    base::SecretServiceCredentialStore personsKeyring; // the app's own service
    const bool planted = throwawayKeyring() && personsKeyring.setSecret("LOCK_13800000000", "0125");

    // A bound only a hang reaches: a slow, loaded machine (a sanitizer
    // build, many test programs at once) takes minutes, and how fast the
    // client is is the desktop benchmark's business, not this test's.
    constexpr int kGalleryHangMs = 600000;
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer elapsed;
    elapsed.start();
    startDesktop(client, dir,
                 {"--settings", overlay, "--script", QV_GALLERY_SCRIPT, "--pictures",
                  QString::fromStdString(dir + "/gallery")},
                 true);
    ASSERT_TRUE(client.waitForFinished(kGalleryHangMs)) << "the gallery hangs";
    const std::string output = client.readAll().toStdString();
    EXPECT_EQ(client.exitCode(), 0) << output;
    EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
    EXPECT_LT(elapsed.elapsed(), kGalleryHangMs);
    EXPECT_EQ(readAll(personsFile), kPersonsDefaults) << "the person's own settings are as they were";
    std::vector<std::string> personsFiles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/person/lending-client"))
        if (entry.is_regular_file()) personsFiles.push_back(entry.path().string());
    EXPECT_EQ(personsFiles, std::vector<std::string>{personsFile}) << "nothing else lands in the person's app folder";
    if (planted) {
        EXPECT_EQ(personsKeyring.secret("LOCK_13800000000"), "0125") << "the person's own pattern is as it was";
        personsKeyring.removeSecret("LOCK_13800000000");
    }

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const QImage picture(QString::fromStdString(dir + "/gallery/" + name + ".png"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(375, 667));
        // Painted to the bottom edge: not the window's black backdrop.
        int black = 0;
        for (int x = 0; x < picture.width(); x += 5) black += picture.pixelColor(x, picture.height() - 2).lightness() < 8;
        EXPECT_LT(black, picture.width() / 5 / 2);
    }
}

} // namespace
} // namespace desktop::testing
