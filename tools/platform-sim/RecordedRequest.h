#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace sim {

// One request as the simulator received it.
struct RecordedRequest {
    std::string method;  // "POST", "GET"
    std::string path;    // "/message/login", "/start-queryMoney", "/start-recharge"
    // The command: the last segment of a "/message/..." path, else the path
    // without its leading "/" ("start-queryMoney", "debt/debtAgreementOut").
    std::string command;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // raw bytes as received
    // The parameters: the JSON body of a command (null when it is not JSON),
    // the fields of a form body, or the query of a GET, as an object of texts.
    nlohmann::json params;
    // Its place among every request the simulator recorded, from 0: the
    // order of arrival, which the handlers of requests on several
    // connections may not run in.
    std::size_t sequence = 0;

    // The first header of that name (compared ignoring case), or "".
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

} // namespace sim
