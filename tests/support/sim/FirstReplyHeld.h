#pragma once

#include "tests/support/sim/ReplyGate.h"
#include "tools/platform-sim/PlatformSimulator.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace sim {

// The slow answer of a first attempt: the first request of `command` to
// reach the simulator is answered `first`, but only once the returned gate is
// opened; every later one is answered `later` at once. Send the second
// attempt only after the server has the first, so that they reach it in
// order.
inline std::shared_ptr<ReplyGate> holdFirstReply(PlatformSimulator& simulator, const std::string& command,
                                                 nlohmann::json first, nlohmann::json later) {
    auto gate = std::make_shared<ReplyGate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    simulator.setHandler(command, [gate, calls, first = std::move(first),
                                   later = std::move(later)](const RecordedRequest&) {
        if ((*calls)++ != 0) return later;
        gate->wait();
        return first;
    });
    return gate;
}

} // namespace sim
