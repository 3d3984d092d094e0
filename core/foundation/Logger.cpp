#include "core/foundation/Logger.h"

#include "core/foundation/ConsolePrinter.h"
#include "core/foundation/FileManager.h"
#include "core/foundation/FilePrinter.h"
#include "core/foundation/LogMask.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr std::string_view kStampPattern = "yyyy-MM-dd HH:mm:ss:SSSS";

} // namespace

Logger::Logger() : clock_(std::make_shared<base::SystemClock>()), stampFormat_(kStampPattern) {}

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
        fmt::format("[{}] [{}] {}\n", stampFormat_.format(now), logLevelToString(level), text);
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
        stampFormat_ = base::DateFormat(kStampPattern); // picks up a changed $TZ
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
