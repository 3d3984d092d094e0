/*
 * Starts the client in a desktop window. It reads the command line into options, handing every
 * argument it does not take to ClientMain::parse, then sets up Qt, the app's schemes, the screen
 * scale, text layout and address opening before starting the client. With a script, the steps run
 * in a ScriptedRun world and may write checked pictures through takePicture. With --screenshot the
 * window is painted once the app is at rest; without --screenshot or --pictures it is shown and
 * Qt's loop runs, timed by timeFrames when asked. The window's web pages end before the window
 * goes, and ClientMain stops last.
 */
#include "app/desktop/DesktopMain.h"

#include "app/HeadlessScript.h"
#include "app/ScriptedRun.h"
#include "app/desktop/AppSchemes.h"
#include "app/desktop/AppWebPages.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/DocumentDrawing.h"
#include "app/desktop/FontMetricsLayout.h"
#include "app/desktop/LookCheck.h"
#include "app/desktop/UrlBrowser.h"
#include "app/desktop/WindowPicture.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <iostream>

namespace desktop {

namespace {

constexpr const char* usage =
    "usage: lending-desktop [--settings FILE] [--scale N] [--script FILE] [--screenshot PNG] [--pictures DIR]\n";

// Takes only the whole text as a number in range: "1.5" gives 1.5, while "2x" (text left over),
// "5" and "nan" (NaN fails both comparisons) give nothing.
std::optional<double> scaleOf(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.5 && value <= 4)) return std::nullopt;
    return value;
}

std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With $QV_DESKTOP_TIMINGS set (the desktop benchmark): prints when the
// first frame is on screen ("painted <monotonic ns>"), then lets start-up
// settle (the home screen's lists arrive, the update offer is put off),
// prints the mean time of a full frame at 2 pixels per point
// ("frame <ns>"), and quits.
void timeFrames(DesktopWindow& window) {
    // The callback clears itself first, so only the first painted frame is printed and timed.
    window.setFramePainted([&window] {
        window.setFramePainted({});
        std::cout << "painted " << monotonicNs() << std::endl;
        // Queued, so the timing runs once the paint has returned to Qt's loop rather than inside
        // it.
        QMetaObject::invokeMethod(
            &window,
            [&window] {
                // A condition that never holds makes runUntil simply run the loop for the given
                // time.
                base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(1500));
                ui::InputDriver::pressAlertButton(0);
                base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(500));
                (void)window.renderFrame(2.0); // images decoded, text laid out once
                constexpr int frames = 100;
                const std::int64_t start = monotonicNs();
                // The mean is the elapsed time divided by 100 in whole nanoseconds: 250,000,000 ns
                // gives "frame 2500000".
                for (int i = 0; i < frames; ++i) (void)window.renderFrame(2.0);
                std::cout << "frame " << (monotonicNs() - start) / frames << std::endl;
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
}

// A "screenshot" step: the picture into the folder, its faults of look
// printed; answers what failed.
std::string takePicture(DesktopWindow& window, double pixelRatio, const std::string& folder, const std::string& name) {
    // The picture is saved before it is checked, so one with faults stays in the folder; a failed
    // write returns before any check, and an empty answer means the step passed.
    const QImage frame = WindowPicture::take(window, pixelRatio);
    const std::string path = folder + "/" + name + ".png";
    if (!frame.save(QString::fromStdString(path), "PNG")) return "cannot write " + path;
    const auto faults = LookCheck::faults(frame, pixelRatio);
    for (const auto& fault : faults) std::cout << "look " << name << ": " << fault << '\n';
    return faults.empty() ? std::string() : std::to_string(faults.size()) + " fault(s) of look in " + path;
}

} // namespace

std::optional<DesktopMain::Options> DesktopMain::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    std::vector<std::string> client;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only these four flags, each with a value, are this program's; any other argument,
        // --settings and its file included, goes on in order to ClientMain::parse.
        const bool ours = arg == "--scale" || arg == "--script" || arg == "--screenshot" || arg == "--pictures";
        if (!ours) {
            if (arg == "--headless") {
                error = "unknown argument --headless (the window runs scripts with --script)";
                return std::nullopt;
            }
            client.push_back(arg);
            continue;
        }
        // A flag given as the last argument has no value.
        if (i + 1 >= args.size()) {
            error = arg + (arg == "--scale" ? " needs a number" : arg == "--pictures" ? " needs a folder" : " needs a file");
            return std::nullopt;
        }
        // The next argument is taken as the value without looking at it; a flag given twice keeps
        // its last value.
        const std::string& value = args[++i];
        if (arg == "--scale") {
            const auto scale = scaleOf(value);
            if (!scale) {
                error = "--scale takes a number of 0.5 to 4, not " + value;
                return std::nullopt;
            }
            options.scale = *scale;
        } else {
            (arg == "--script" ? options.script : arg == "--pictures" ? options.pictures : options.screenshot) = value;
        }
    }
    // ClientMain::parse fills `error` itself when it refuses.
    const auto parsed = ClientMain::parse(client, error);
    if (!parsed) return std::nullopt;
    options.client = *parsed;
    return options;
}

int DesktopMain::run(int argc, char** argv) {
    // When runHelper takes the run (answers true), its status is the exit status and nothing below
    // runs.
    if (int status = 0; DocumentDrawing::runHelper(argc, argv, status)) return status;
    std::string error;
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc), error);
    std::optional<HeadlessScript> script;
    // The script is read only once the arguments parsed; its failure reuses `error`.
    if (options && options->script) script = HeadlessScript::load(*options->script, error);
    if (!options || (options->script && !script)) {
        std::cerr << "lending-desktop: " << error << '\n' << usage;
        return 2;
    }
    // A script (the gallery's too) runs in a world of its own, whatever a
    // person's runs left.
    const std::optional<ScriptedRun> scripted = script ? ScriptedRun::begin(error) : std::nullopt;
    if (script && !scripted) {
        std::cerr << "lending-desktop: " << error << '\n';
        return 2;
    }

    // Both stay before the QApplication is made, as Qt WebEngine needs shared OpenGL contexts set
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    AppSchemes::registerWithEngine();
    QApplication qt(argc, argv);
    QApplication::setApplicationName("lending-desktop");
    ClientMain::quitOnSignals([] { QCoreApplication::quit(); });

    // Images at the density the window shows them: the display's pixel
    // ratio times the scale, as a whole factor of 1 to 3.
    const double dpr = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    const double pixelRatio = dpr * options->scale;
    // Examples: ratio 2 times scale 1.5 is 3, giving 3; ratio 1 times scale 1.25 gives 2; 2.005
    // gives 2 through the 0.01 allowance; 0.5 gives 1 by the clamp.
    ui::Screen::main().setScale(std::clamp(std::ceil(pixelRatio - 0.01), 1.0, 3.0));
    FontMetricsLayout::install();
    UrlBrowser::install();

    if (!ClientMain::start(options->client, error)) {
        std::cerr << "lending-desktop: " << error << '\n';
        return 2;
    }
    int status = 0;
    {
        // The window lives in this block so that its pages end and the window goes before
        // ClientMain::stop.
        DesktopWindow window(options->scale);
        window.setWindowTitle(QString::fromUtf8("借贷客户端"));
        showAppWebPages(&window);
        // The hook holds the window by reference, so it is cleared before the block ends.
        HeadlessScript::setPicture([&window, &options, pixelRatio](const std::string& name) {
            return takePicture(window, pixelRatio, options->pictures.value_or("."), name);
        });
        // A failed step only sets status 1; the screenshot below is still written.
        if (script && !script->run(std::cout)) status = 1;
        HeadlessScript::setPicture({});
        if (options->screenshot) {
            // The window as the steps left it, once the app is at rest.
            if (const std::string busy = HeadlessScript::awaitRest(); !busy.empty()) {
                std::cerr << "lending-desktop: " << busy << '\n';
                status = 1;
            }
            if (!WindowPicture::write(window, pixelRatio, *options->screenshot, error)) {
                std::cerr << "lending-desktop: " << error << '\n';
                status = 1;
            }
        } else if (!options->pictures) {
            // This only sets the paint hook; the timing starts once show paints the first frame.
            if (std::getenv("QV_DESKTOP_TIMINGS")) timeFrames(window);
            window.hide(); // shown off the screen for a picture of the script: now on it
            window.setAttribute(Qt::WA_DontShowOnScreen, false);
            window.show();
            QApplication::exec();
        }
        endAppWebPages();
    }
    ClientMain::stop();
    return status;
}

} // namespace desktop
