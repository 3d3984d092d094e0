#include "core/foundation/Logger.h"

#include "core/foundation/ConsolePrinter.h"
#include "core/foundation/FileManager.h"
#include "core/foundation/FilePrinter.h"
#include "core/foundation/LogMask.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// The line's stamp, "yyyy-MM-dd HH:mm:ss:SSSS" in the host's zone (the
// fraction is the milliseconds and a 0). Every line has one, the first at
// the very start of the app: it is put together here rather than by a date
// formatter, whose making (the calendar and zone data) used to be a good
// part of the start. tzset() makes the zone follow a changed $TZ.
std::string stamp(base::WallTime time) {
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch - wholeSeconds).count();
    const std::time_t seconds = wholeSeconds.count();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}:{:04}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds * 10);
}

} // namespace

Logger::Logger() : clock_(std::make_shared<base::SystemClock>()) { tzset(); }

Logger& Logger::sharedInstance() {
    static Logger* const logger = new Logger; // lives as long as the process
    return *logger;
}

void Logger::setOutput(std::int32_t output) {
    std::lock_guard lock(mutex_);
    fixPrinters(output);
}

void Logger::setPrintLevel(std::int32_t level) {
    std::lock_guard lock(mutex_);
    printLevel_ = level;
}

void Logger::print(const std::string& message, std::int64_t level) {
    const std::string text = LogMask::mask(message);
    std::lock_guard lock(mutex_);
    if (level == 0) appendRaw(text);
    if (level < printLevel_) return;
    const auto now = clock_->wallNow();
    const std::string line =
        fmt::format("[{}] [{}] {}\n", stamp(now), logLevelToString(level), text);
    if (output_ == 0) fixPrinters(kOutputConsole);
    for (const auto& printer : printers_) printer->print(line, now);
}

void Logger::flush() {
    for (const auto& printer : printers()) printer->flush();
}

std::string_view Logger::logLevelToString(std::int64_t level) {
    switch (level) {
    case 0: return "V";
    case 1: return "D";
    case 2: return "I";
    case 3: return "W";
    case 4: return "E";
    default: return "U";
    }
}

std::int32_t Logger::output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

std::int32_t Logger::printLevel() const {
    std::lock_guard lock(mutex_);
    return printLevel_;
}

std::vector<std::shared_ptr<ILogPrinter>> Logger::printers() const {
    std::lock_guard lock(mutex_);
    return printers_;
}

void Logger::resetForTesting(std::shared_ptr<const base::Clock> clock, std::uintmax_t rawFileLimit) {
    std::vector<std::shared_ptr<ILogPrinter>> old;
    {
        std::lock_guard lock(mutex_);
        old.swap(printers_);
        output_ = 0;
        printLevel_ = 2;
        clock_ = clock ? std::move(clock) : std::make_shared<base::SystemClock>();
        tzset(); // picks up a changed $TZ
        rawFileLimit_ = rawFileLimit;
    }
    old.clear(); // a file printer finishes its writes as it goes
}

void Logger::fixPrinters(std::int32_t output) {
    if (output_ != 0 || output == 0) return;
    output_ = output;
    if (output & kOutputConsole) printers_.push_back(std::make_shared<ConsolePrinter>());
    if (output & kOutputFile) printers_.push_back(std::make_shared<FilePrinter>(clock_));
}

void Logger::appendRaw(const std::string& message) {
    const auto dir = FileManager::getLogsDirPath();
    if (!FileManager::mkdir(dir)) return;
    const auto path = (std::filesystem::path(dir) / kRawFileName).string();
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return;
    // The raw file holds the latest messages only: it starts over at its cap,
    // and one message never fills more than the cap.
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size < 0 || static_cast<std::uintmax_t>(size) + message.size() > rawFileLimit_) {
        file = std::freopen(path.c_str(), "wb", file);
        if (!file) return;
    }
    std::fwrite(message.data(), 1, std::min<std::uintmax_t>(message.size(), rawFileLimit_), file);
    std::fclose(file);
}
