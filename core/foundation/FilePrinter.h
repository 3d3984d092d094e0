#pragma once

#include "core/foundation/ILogPrinter.h"
#include "platform/base/DateFormat.h"
#include "platform/base/SerialQueue.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Writes lines to one file per day, "yyyy_MM_dd.log" in the logs folder,
// named by the local date of each line. Opening the file, removing files
// older than three days and every write happen in order on the printer's
// own serial queue "FileLogPrinter", so lines never interleave. A file that
// cannot be opened loses its lines silently.
class FilePrinter final : public ILogPrinter {
public:
    static constexpr std::chrono::seconds kMaxAge{259200}; // 3 days

    // `clock` gives the start time (the first file and the clean-up); the
    // system clock when null.
    explicit FilePrinter(std::shared_ptr<const base::Clock> clock = nullptr);
    ~FilePrinter() override;

    void print(const std::string& line, base::WallTime when) override;
    void flush() override;

private:
    // Queue only.
    void openDay(base::WallTime when);
    void removeOldFiles(base::WallTime now);
    void close();

    // Made on the queue, by its first task: making a date formatter takes
    // longer than anything else the printer does, and the app's start
    // does not wait for it.
    std::optional<base::DateFormat> dayFormat_;
    std::string openDay_;
    std::FILE* file_ = nullptr;
    // Last: destroyed first, so its pending work still finds the state above.
    base::SerialQueue mPrintQueue{"FileLogPrinter"};
};
