/*
 * Keeps one open file per local day, touched only on the serial queue: the constructor queues
 * opening the start day, and each print queues a write that first switches files when its line
 * falls on another day. Every switch also deletes day files older than kMaxAge.
 */
#include "core/foundation/FilePrinter.h"

#include "core/foundation/FileManager.h"

#include <filesystem>

namespace fs = std::filesystem;

FilePrinter::FilePrinter(std::shared_ptr<const base::Clock> clock) {
    const auto now = clock ? clock->wallNow() : base::SystemClock().wallNow();
    mPrintQueue.async([this, now] {
        dayFormat_.emplace("yyyy_MM_dd");
        openDay(now);
    });
}

FilePrinter::~FilePrinter() {
    mPrintQueue.async([this] { close(); });
    // The queue, destroyed next, runs the close before its thread ends.
}

void FilePrinter::print(const std::string& line, base::WallTime when) {
    mPrintQueue.async([this, line, when] {
        // A line stamped on any other day, earlier or later, closes the open file and opens that
        // day's.
        if (dayFormat_->format(when) != openDay_) openDay(when);
        if (!file_) return;
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    });
}

void FilePrinter::flush() {
    // An empty task run synchronously returns only after every task queued before it has run.
    mPrintQueue.sync([] {});
}

void FilePrinter::openDay(base::WallTime when) {
    close();
    openDay_ = dayFormat_->format(when);
    const auto dir = FileManager::getLogsDirPath();
    FileManager::mkdir(dir);
    const auto path = (fs::path(dir) / (openDay_ + ".log")).string();
    if (FileManager::createFile(path)) file_ = std::fopen(path.c_str(), "ab"); // appends at the end
    removeOldFiles(when);
}

void FilePrinter::removeOldFiles(base::WallTime now) {
    const auto dir = FileManager::getLogsDirPath();
    const auto entries = FileManager::subDirs(dir);
    if (!entries) return;
    for (const auto& entry : *entries) {
        const auto day = dayFormat_->parse(fs::path(entry).stem().string());
        if (!day) continue; // not a log of a day: "http_test" and the like stay
        // Age is measured from the time of the line that opened the day, not from the clock.
        if (now - *day > kMaxAge) FileManager::deleteFile((fs::path(dir) / entry).string());
    }
}

void FilePrinter::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
