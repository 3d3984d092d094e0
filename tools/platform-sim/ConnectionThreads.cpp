/*
 * Runs each connection the HTTP server hands over on a new thread. Each enqueue first joins and
 * drops the threads whose connection has ended, so finished threads do not pile up. shutdown swaps
 * the list out under the lock and joins the rest outside it. The ended flag sits behind a shared
 * pointer, so the thread can still reach it after its entry moves within the vector.
 */
#include "tools/platform-sim/ConnectionThreads.h"

#include <utility>

namespace sim {

ConnectionThreads::~ConnectionThreads() {
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> connection) {
    std::lock_guard lock(mutex_);
    std::erase_if(threads_, [](Entry& entry) {
        if (!entry.ended->load()) return false;
        entry.thread.join();
        return true;
    });
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([connection = std::move(connection), ended] {
        connection();
        ended->store(true);
    });
    threads_.push_back(Entry{std::move(thread), std::move(ended)});
}

void ConnectionThreads::shutdown() {
    std::vector<Entry> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (Entry& entry : threads) entry.thread.join();
}

} // namespace sim
