#pragma once

#include "core/foundation/ILogPrinter.h"

// Writes each line to standard output as it is.
class ConsolePrinter final : public ILogPrinter {
public:
    void print(const std::string& line, base::WallTime when) override;
    void flush() override;
};
