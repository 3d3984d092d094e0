/*
 * Holds the version check's answer: a description, an address and a flag for one of three update
 * levels.
 */
#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// The answer of the version check.
class UpdateInfo : public base::Object {
public:
    // The flag starts as no update until a reply sets it.
    static constexpr std::int64_t kNoUpdate = 1;
    static constexpr std::int64_t kOptionalUpdate = 2;
    static constexpr std::int64_t kForcedUpdate = 3;

    std::string desc;
    std::int64_t flag = kNoUpdate;
    std::string url;
};
