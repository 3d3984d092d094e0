#include "DesktopProgram.h"
#include "QtTestApplication.h"

#include "app/desktop/DesktopMain.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

namespace desktop::testing {
namespace {

TEST(DesktopMainArguments, WindowOptionsAndTheClientsOwn) {
    struct Case {
        std::vector<std::string> args;
        const char* error; // empty: accepted
    };
    const std::vector<Case> cases{
        {{"--settings", "a.json", "--scale", "1.5", "--script", "s.steps", "--screenshot", "s.png"}, ""},
        {{}, ""},
        {{"--scale", "0.25"}, "--scale takes a number of 0.5 to 4, not 0.25"},
        {{"--scale", "2x"}, "--scale takes a number of 0.5 to 4, not 2x"},
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--scale"}, "--scale needs a number"},
        {{"--headless", "s.steps"}, "unknown argument --headless (the window runs scripts with --script)"},
        {{"--verbose"}, "unknown argument --verbose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        std::string error;
        const auto options = DesktopMain::parse(c.args, error);
        EXPECT_EQ(options.has_value(), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    const auto options = DesktopMain::parse(cases[0].args, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->client.settings, "a.json");
    EXPECT_DOUBLE_EQ(options->scale, 1.5);
    EXPECT_EQ(options->script, "s.steps");
    EXPECT_EQ(options->screenshot, "s.png");
}

// The program itself, on the simulator with the demo data: the script's
// steps run, then the window is painted into the PNG.
TEST(DesktopMainScreenshot, WritesTheWindowAfterTheSteps) {
    sim::SimHarness sim({.tls = true, .demoFixtures = true});
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::string dir = work.path().toStdString();
    const QString overlay = writeSimulatorOverlay(dir, sim->port());
    std::ofstream(dir + "/ok.steps") << "wait 0.5\nexpect-screen home/home\n";
    std::ofstream(dir + "/failing.steps") << "expect-tab 3\n";
    // The update offer pressed away when it comes, however late.
    std::ofstream(dir + "/offer.steps") << "press-alert 0\nexpect-screen home/home\n";

    struct Case {
        const char* script;
        const char* scale;
        std::string png;
        int status;
        QSize size; // 0 x 0: no picture
        std::chrono::milliseconds versionCheckHeld{0};
    };
    const std::vector<Case> cases{
        {"ok.steps", "2", dir + "/home.png", 0, {750, 1334}},
        {"ok.steps", "1", dir + "/home1.png", 0, {375, 667}},
        {"failing.steps", "1", dir + "/failing.png", 1, {375, 667}}, // still painted
        {"ok.steps", "1", dir + "/missing/folder.png", 1, {0, 0}},
        // Later than any fixed wait of the scripts.
        {"offer.steps", "1", dir + "/offer.png", 0, {375, 667}, std::chrono::milliseconds(4000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        if (c.versionCheckHeld.count() > 0) sim->setFault("checkVersion", sim::Fault::delayed(c.versionCheckHeld));
        else sim->clearFault("checkVersion");
        QProcess client;
        startDesktop(client, dir,
                     {"--settings", overlay, "--scale", c.scale, "--script", QString::fromStdString(dir + "/" + c.script),
                      "--screenshot", QString::fromStdString(c.png)});
        ASSERT_TRUE(client.waitForFinished(60000));
        EXPECT_EQ(client.exitCode(), c.status) << client.readAllStandardOutput().toStdString()
                                               << client.readAllStandardError().toStdString();
        const QImage image(QString::fromStdString(c.png));
        EXPECT_EQ(image.size(), c.size);
        if (image.isNull()) continue;
        // The screen is painted to the bottom (the tab bar, perhaps dimmed
        // by an alert), not left as the black backdrop.
        const QColor bar = image.pixelColor(image.width() / 2, image.height() - 3);
        EXPECT_GT(bar.lightness(), 100);
    }
    EXPECT_GT(sim->requestCount(), 0u); // the client started on the simulator
}

// A web page on screen is in the picture: the banner's page (the terms of
// use, a heading in black on white) over the web view's white.
TEST(DesktopMainScreenshot, TheWebPageOnScreenIsInThePicture) {
    sim::SimHarness sim({.tls = true, .demoFixtures = true});
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::string dir = work.path().toStdString();
    const QString overlay = writeSimulatorOverlay(dir, sim->port());
    std::ofstream(dir + "/banner.steps") << "press-alert 0\ntap 187 110\nexpect-screen QVWebViewController\n";
    QProcess client;
    startDesktop(client, dir,
                 {"--settings", overlay, "--script", QString::fromStdString(dir + "/banner.steps"), "--screenshot",
                  QString::fromStdString(dir + "/page.png")});
    ASSERT_TRUE(client.waitForFinished(60000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardOutput().toStdString();
    const QImage image(QString::fromStdString(dir + "/page.png"));
    ASSERT_FALSE(image.isNull());
    int dark = 0; // the heading's strokes, below the navigation bar
    for (int y = 80; y < 125; ++y)
        for (int x = 0; x < 200; ++x) dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 200);
}

} // namespace
} // namespace desktop::testing

