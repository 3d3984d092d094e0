#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

// What the platform tells an uncaught-exception handler before the process
// ends.
struct UncaughtException {
    std::string name;
    std::string reason;
    base::Dictionary userInfo;
    std::vector<std::string> callStack;
};

using UncaughtExceptionHandler = std::function<void(const UncaughtException&)>;

} // namespace ui
