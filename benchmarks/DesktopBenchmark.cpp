// The desktop client against the platform simulator on loopback, on Qt's
// offscreen platform: the time from spawning the process to the first frame
// of the tab shell on screen (goal: under 400 ms), and the mean time of one
// full frame of the home screen at 2 pixels per point, with its lists
// loaded (goal: under 4 ms). Each start uses a fresh app folder.
//
//     dbus-run-session -- scripts/with-keyring build/release/benchmarks/desktop_benchmark
#include "tools/platform-sim/PlatformSimulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Run {
    double startMs = 0;
    double frameMs = 0;
};

// One start of the client; false when it printed no marks.
bool runOnce(const fs::path& work, int index, Run& run) {
    const fs::path root = work / ("root-" + std::to_string(index));
    const std::string command = "QT_QPA_PLATFORM=offscreen QV_DESKTOP_TIMINGS=1 QV_APP_ROOT='" + root.string() +
                                "' exec '" QV_DESKTOP_PATH "' --settings '" + (work / "overlay.json").string() + "'";
    const std::int64_t spawned = nowNs();
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    if (pclose(out) != 0) return false;
    std::int64_t painted = 0, frame = 0;
    std::istringstream lines(text);
    for (std::string word; lines >> word;) {
        if (word == "painted") lines >> painted;
        if (word == "frame") lines >> frame;
    }
    if (painted <= spawned || frame <= 0) return false;
    run.startMs = static_cast<double>(painted - spawned) / 1e6;
    run.frameMs = static_cast<double>(frame) / 1e6;
    return true;
}

} // namespace

int main() {
    const fs::path work = fs::temp_directory_path() / ("qv-desktop-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path certificates = QV_DEFAULT_CERTIFICATES_DIR;
    sim::SimulatorOptions options;
    options.tls = true;
    options.certificate = certificates / "server.pem";
    options.key = certificates / "server.key";
    options.fixtures = QV_DEMO_FIXTURES_DIR;
    sim::PlatformSimulator simulator(options);
    if (!simulator.start()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    std::ofstream(work / "overlay.json") << R"({"hosts": {"4": {"host": "127.0.0.1", "port": )" << simulator.port()
                                         << R"(}}, "hostType": 4, "certificatesFolder": ")" << certificates.string()
                                         << "\"}\n";
    constexpr int starts = 10;
    double startMs = 0, frameMs = 0, worstStart = 0;
    int runs = 0;
    for (int i = 0; i < starts; ++i) {
        Run run;
        if (!runOnce(work, i, run)) continue;
        startMs += run.startMs;
        frameMs += run.frameMs;
        worstStart = std::max(worstStart, run.startMs);
        ++runs;
    }
    simulator.stop();
    std::error_code ec;
    fs::remove_all(work, ec);
    if (runs == 0) {
        std::fprintf(stderr, "the client printed no timings\n");
        return 1;
    }
    std::printf("process start to the first frame of the tab shell: %.1f ms on average, %.1f ms at worst, over %d "
                "starts (goal: under 400 ms)\n",
                startMs / runs, worstStart, runs);
    std::printf("one full frame of the home screen at 750 x 1334 pixels: %.3f ms on average (goal: under 4 ms)\n",
                frameMs / runs);
    return 0;
}
