/*
 * Sends each log line to one process-wide sink, or to standard error when none is set. write
 * copies the sink under the mutex and calls it outside the lock, so a sink may call write or
 * setSink itself without deadlocking.
 */
#include "platform/ui/SystemLog.h"

#include <cstdio>
#include <mutex>

namespace ui {
namespace {

struct State {
    std::mutex mutex;
    SystemLog::Sink sink;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void SystemLog::write(std::string_view line) {
    SystemLog::Sink sink;
    {
        std::lock_guard lock(state().mutex);
        sink = state().sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    // %.*s prints exactly the view's bytes, since a string_view need not end in a NUL; a newline
    // is added.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void SystemLog::setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

} // namespace ui
