#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

// The server's connections, each on a thread of its own. A pool of a fixed
// size would leave a new connection waiting, its TLS handshake unanswered,
// while the pool's threads are held by connections that stay open: kept
// alive between requests (a client keeps many) or waiting in a slow handler.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    ConnectionThreads() = default;
    ~ConnectionThreads() override; // joins every thread
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    // Serves one connection; the threads of ended connections are joined here.
    void enqueue(std::function<void()> connection) override;
    // Waits for every connection to end.
    void shutdown() override;

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    std::mutex mutex_;
    std::vector<Entry> threads_;
};

} // namespace sim
