#pragma once

#include <filesystem>
#include <string>

namespace sim {

struct SimulatorOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: an ephemeral port, see PlatformSimulator::port()
    bool tls = false;
    std::filesystem::path certificate; // PEM, for TLS
    std::filesystem::path key;         // PEM, for TLS
    std::filesystem::path fixtures;    // empty: none
    // How long an idle kept-alive connection is held open.
    int keepAliveSeconds = 5;
    // Threads serving connections; a kept-alive connection holds one while
    // it is open. 0: the server library's default (8 on this machine).
    int threads = 0;
    // The platform's today, which periods of the funds flow end with: the
    // demo data's day.
    std::string today = "2016-11-11";
};

} // namespace sim
