#pragma once

#include "platform/base/Clock.h"

#include <string>

// One destination of the logger's finished lines.
class ILogPrinter {
public:
    virtual ~ILogPrinter() = default;

    // `line` is complete (it ends with its line break); `when` is the time
    // stamped on it, so that a printer can file the line under its own day.
    virtual void print(const std::string& line, base::WallTime when) = 0;
    // Returns once every line handed over so far has been written.
    virtual void flush() {}
};
