#pragma once

#include "core/foundation/ILogPrinter.h"
#include "platform/base/Clock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The process's one logger: filters messages by level, masks secrets, stamps
// each line with the local time and its level's letter and hands it to its
// printers. Level-0 messages also go, as they are, to the raw file
// "http_test" in the logs folder. Safe to call from any thread: one lock
// orders the raw file, the printers' set-up and the lines they receive.
class Logger {
public:
    // Output bits.
    static constexpr std::int32_t kOutputFile = 1;
    static constexpr std::int32_t kOutputConsole = 2;
    // "http_test" starts over when a message would take it past this size.
    static constexpr std::uintmax_t kRawFileLimit = 1024 * 1024;
    static constexpr std::string_view kRawFileName = "http_test";

    static Logger& sharedInstance();

    // Fixes the printers on the first non-zero call; later calls change nothing.
    void setOutput(std::int32_t output);
    void setPrintLevel(std::int32_t level);
    void print(const std::string& message, std::int64_t level);
    // Waits until every printer has written the lines it was given.
    void flush();

    static std::string_view logLevelToString(std::int64_t level);

    std::int32_t output() const;
    std::int32_t printLevel() const;
    std::vector<std::shared_ptr<ILogPrinter>> printers() const;

    // Tests: back to the state of a new process (output unfixed, level 2, no
    // printers), stamping lines with `clock` (the system clock when null) and
    // capping "http_test" at `rawFileLimit` bytes.
    void resetForTesting(std::shared_ptr<const base::Clock> clock = nullptr,
                         std::uintmax_t rawFileLimit = kRawFileLimit);

private:
    Logger();
    void fixPrinters(std::int32_t output);          // under mutex_
    void appendRaw(const std::string& message);     // under mutex_

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ILogPrinter>> printers_;
    std::int32_t output_ = 0; // 0 until the printers are fixed
    std::int32_t printLevel_ = 2;
    std::shared_ptr<const base::Clock> clock_;
    std::uintmax_t rawFileLimit_ = kRawFileLimit;
};
