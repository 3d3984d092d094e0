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
    // How long the server waits for a client's next bytes, the TLS
    // handshake's included, before it drops the connection.
    int readTimeoutSeconds = 5;
    // The platform's today, which periods of the funds flow end with: the
    // demo data's day.
    std::string today = "2016-11-11";
};

} // namespace sim
