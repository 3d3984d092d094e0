/*
 * Routes platform log lines to one replaceable sink, or to standard error with a level letter when
 * none is set. The sink sits in a shared pointer swapped under a mutex, and write() calls its own
 * copy, so a setSink() during a call keeps the running sink alive until it returns.
 */
#include "platform/base/PlatformLog.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace base {
namespace {

std::mutex sinkMutex;
std::shared_ptr<const PlatformLog::Sink> currentSink;

char letter(PlatformLog::Level level) {
    switch (level) {
    case PlatformLog::Level::verbose: return 'V';
    case PlatformLog::Level::debug: return 'D';
    case PlatformLog::Level::info: return 'I';
    case PlatformLog::Level::warning: return 'W';
    case PlatformLog::Level::error: return 'E';
    }
    // Reached only for a Level value outside the named ones.
    return '?';
}

} // namespace

void PlatformLog::setSink(Sink sink) {
    auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    currentSink = std::move(next);
}

void PlatformLog::write(Level level, std::string_view message) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = currentSink;
    }
    // The sink runs outside the lock, so it may log or replace itself.
    if (sink) {
        (*sink)(level, message);
        return;
    }
    // The precision prints exactly the view's bytes, as a string_view need not end in a null.
    std::fprintf(stderr, "[platform] [%c] %.*s\n", letter(level), static_cast<int>(message.size()),
                 message.data());
}

} // namespace base
