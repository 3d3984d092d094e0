// platform-sim: the local stand-in of the platform server.
//   platform-sim --port N [--tls] --fixtures DIR [--host H] [--cert PEM --key PEM]
// With --tls it serves the certificate that the build made for "localhost"
// and 127.0.0.1 unless --cert and --key name others. Ends on Ctrl-C.
#include "tools/platform-sim/PlatformSimulator.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include <pthread.h>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: platform-sim --port N [--tls] --fixtures DIR [--host HOST] [--cert PEM --key PEM]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    sim::SimulatorOptions options;
    options.certificate = std::string(QV_DEFAULT_CERTIFICATES_DIR) + "/server.pem";
    options.key = std::string(QV_DEFAULT_CERTIFICATES_DIR) + "/server.key";
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--tls") {
            options.tls = true;
        } else if (arg == "--port" && hasValue) {
            const std::string_view value = argv[++i];
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            if (ec != std::errc() || end != value.data() + value.size() || options.port < 0 || options.port > 65535) {
                return usage();
            }
            havePort = true;
        } else if (arg == "--fixtures" && hasValue) {
            options.fixtures = argv[++i];
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--cert" && hasValue) {
            options.certificate = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.key = argv[++i];
        } else {
            return usage();
        }
    }
    if (!havePort || options.fixtures.empty()) return usage();

    // Signals are taken by sigwait below, not by the server's threads.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sim::PlatformSimulator simulator(options);
    if (!simulator.start()) {
        std::fprintf(stderr, "platform-sim: cannot serve on %s:%d%s\n", options.host.c_str(), options.port,
                     options.tls ? " (check --cert and --key)" : "");
        return 1;
    }
    std::printf("platform-sim: serving %s with the fixtures of %s\n", simulator.baseUrl().c_str(),
                options.fixtures.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    simulator.stop();
    std::printf("platform-sim: %zu requests, %llu TLS handshakes\n", simulator.requestCount(),
                static_cast<unsigned long long>(simulator.tlsHandshakes()));
    return 0;
}
