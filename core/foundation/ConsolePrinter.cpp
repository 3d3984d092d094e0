/*
 * Writes each log line unchanged to standard output and flushes it at once; the time is ignored.
 */
#include "core/foundation/ConsolePrinter.h"

#include <cstdio>

void ConsolePrinter::print(const std::string& line, base::WallTime) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void ConsolePrinter::flush() { std::fflush(stdout); }
