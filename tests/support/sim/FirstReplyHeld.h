#pragma once

#include "tests/support/sim/ReplyGate.h"
#include "tools/platform-sim/PlatformSimulator.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace sim {

// The slow answer of a first attempt: the first request of `command` that
// the simulator records from now on is answered `first`, but only once the
// returned gate is opened; every later one is answered `later` at once. Send
// the second attempt only after the server has the first, so that they reach
// it in order (their handlers may still run in the other order).
inline std::shared_ptr<ReplyGate> holdFirstReply(PlatformSimulator& simulator, const std::string& command,
                                                 nlohmann::json first, nlohmann::json later) {
    auto gate = std::make_shared<ReplyGate>();
    const std::size_t since = simulator.nextSequence();
    simulator.setHandler(command, [&simulator, gate, since, command, first = std::move(first),
                                   later = std::move(later)](const RecordedRequest& request) {
        // Recorded before its handler runs: the first since is known here.
        for (const auto& recorded : simulator.requests(command)) {
            if (recorded.sequence < since) continue;
            if (recorded.sequence != request.sequence) return later;
            break;
        }
        gate->wait();
        return first;
    });
    return gate;
}

} // namespace sim
