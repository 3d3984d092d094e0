#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace sim {

// Fixtures name the simulator's own addresses (pictures, pages, documents)
// with the placeholder "{{base}}", which stands for its base address as the
// client reached it ("https://localhost:<port>/"): "{{base}}static/banner/1.png".
class BaseAddress {
public:
    static constexpr const char* placeholder = "{{base}}";

    // Every string of the reply, keys excepted, with the placeholder filled.
    static void fill(nlohmann::json& reply, const std::string& base);
};

} // namespace sim
