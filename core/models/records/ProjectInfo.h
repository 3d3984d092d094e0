#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// The project description of a loan; in use only `content` is filled.
class ProjectInfo : public base::Object {
public:
    std::int64_t type = 0;
    std::string serialNumber;
    std::optional<std::string> name;
    std::string term;
    std::string content;
    std::string introduction;
    double amount = 0.0;
    double interestRate = 0.0;

    // True while no name is set (an empty name counts as set).
    bool empty() const { return !name.has_value(); }
};
