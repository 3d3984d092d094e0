// Cold start of the client, headless, against the platform simulator on
// loopback: from the moment the process is spawned to the tab shell laid out
// with the work that start-up posted (the first requests) handed on, as the
// client marks it ("ready" in its script). Each iteration spawns the client
// anew with a fresh app folder. The client also times its reads of the
// settings file and the string table, and the time that the launch spends in
// calls to the credential store (whose connection is made in the background
// from the start, so this is mostly the wait for what is left of it); their
// share of the start is printed, with the time to reach main() (loading the
// program and its shared libraries) and the launch itself.
// Goal: under 30 ms.
//
// Run it under a session bus with a keyring for a real credential store:
//     dbus-run-session -- scripts/with-keyring build/release/benchmarks/cold_start_benchmark
#include "tools/platform-sim/PlatformSimulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path certificates = QV_DEFAULT_CERTIFICATES_DIR;
const fs::path client = QV_CLIENT_PATH;

std::unique_ptr<sim::PlatformSimulator> simulator;
fs::path workFolder;

struct Totals {
    double startNs = 0;
    std::map<std::string, double> phaseNs;
    int runs = 0;
};
Totals totals;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Spawns the client on the script; answers its output (empty on failure).
std::string runClient(int iteration) {
    const fs::path root = workFolder / ("root-" + std::to_string(iteration));
    fs::create_directories(root);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("QV_APP_ROOT=" + root.string());
    env.push_back("QV_STARTUP_TIMINGS=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string overlay = (workFolder / "overlay.json").string(), script = (workFolder / "ready.steps").string();
    std::string program = client.string(), settingsFlag = "--settings", headlessFlag = "--headless";
    char* argv[] = {program.data(), settingsFlag.data(), overlay.data(), headlessFlag.data(), script.data(), nullptr};
    pid_t pid = 0;
    const std::int64_t spawned = nowNs();
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (spawnError == 0) waitpid(pid, &status, 0);
    if (spawnError != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return std::to_string(spawned) + "\n" + output;
}

void BM_ColdStart(benchmark::State& state) {
    int iteration = 0;
    for (auto _ : state) {
        const std::string output = runClient(iteration++);
        if (output.empty()) {
            state.SkipWithError("the client did not start");
            return;
        }
        std::int64_t spawned = 0, ready = 0;
        std::map<std::string, double> phases;
        std::istringstream lines(output);
        lines >> spawned;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "ready") words >> ready;
            if (word == "entered") {
                std::int64_t entered = 0;
                words >> entered;
                phases["loading"] = static_cast<double>(entered - spawned);
            }
            if (word == "phase") {
                std::string name;
                double ns = 0;
                words >> name >> ns;
                phases[name] = ns;
            }
        }
        if (ready <= spawned) {
            state.SkipWithError("no ready mark");
            return;
        }
        const double startNs = static_cast<double>(ready - spawned);
        state.SetIterationTime(startNs / 1e9);
        totals.startNs += startNs;
        for (const auto& [name, ns] : phases) totals.phaseNs[name] += ns;
        ++totals.runs;
    }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    workFolder = fs::temp_directory_path() / ("qv-cold-start-" + std::to_string(getpid()));
    fs::create_directories(workFolder);
    sim::SimulatorOptions options;
    options.tls = true;
    options.certificate = certificates / "server.pem";
    options.key = certificates / "server.key";
    options.fixtures = QV_DEMO_FIXTURES_DIR;
    simulator = std::make_unique<sim::PlatformSimulator>(options);
    if (!simulator->start()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    std::ofstream(workFolder / "overlay.json")
        << R"({"hosts": {"4": {"host": "127.0.0.1", "port": )" << simulator->port()
        << R"(}}, "certificatesFolder": ")" << certificates.string() << "\"}\n";
    std::ofstream(workFolder / "ready.steps") << "ready\nquit\n";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    simulator->stop();
    std::error_code ec;
    fs::remove_all(workFolder, ec);

    if (totals.runs == 0) return 1;
    const double start = totals.startNs / totals.runs / 1e6;
    std::printf("cold start: %.2f ms on average over %d starts (goal: under 30 ms)\n", start, totals.runs);
    const char* labels[][2] = {{"loading", "process start to main()"},
                               {"settings", "reading the settings"},
                               {"strings", "reading the string table"},
                               {"keychain", "credential store, in the launch"},
                               {"launch", "launch (delegate, core, shell)"}};
    for (const auto& [phase, label] : labels) {
        const double ms = totals.phaseNs[phase] / totals.runs / 1e6;
        std::printf("  %-32s %8.3f ms (%.1f%%)\n", label, ms, start > 0 ? 100 * ms / start : 0);
    }
    return 0;
}
