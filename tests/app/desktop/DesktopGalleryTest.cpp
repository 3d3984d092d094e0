#include "DesktopProgram.h"
#include "QtTestApplication.h"

#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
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

// The gallery as CI runs it: the program, off the screen, on the simulator
// with the demo data, through every screen. A failed step (a text that is
// not on screen, a screen that did not open) or a fault of look that a
// program can see fails it; every screen gets its picture, painted.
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
                  QString::fromStdString(dir + "/gallery")});
    ASSERT_TRUE(client.waitForFinished(kGalleryHangMs)) << "the gallery hangs";
    const std::string output = client.readAll().toStdString();
    EXPECT_EQ(client.exitCode(), 0) << output;
    EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
    EXPECT_LT(elapsed.elapsed(), kGalleryHangMs);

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
