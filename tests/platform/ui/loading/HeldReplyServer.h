#pragma once

#include "platform/base/RunLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ui::testing {

// An HTTP server on 127.0.0.1 that holds every request it receives until
// told to answer, and tells what the clients did meanwhile: how many
// requests came, how many of them the client hung up on before its answer
// (a cancelled transfer closes its connection), and how many are still
// waiting. Each change wakes the main queue, so a test that runs it until a
// count is reached sees the count at once. Each answer is `body` with
// "Connection: close".
class HeldReplyServer {
public:
    explicit HeldReplyServer(std::string body) : body_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~HeldReplyServer() {
        stopping_ = true;
        wake();
        if (thread_.joinable()) thread_.join();
        for (const auto& held : connections_) ::close(held.fd);
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }
    HeldReplyServer(const HeldReplyServer&) = delete;
    HeldReplyServer& operator=(const HeldReplyServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Answers one waiting request (the earliest connection's), now or when
    // one comes.
    void answerOne() {
        ++toAnswer_;
        wake();
    }

    std::atomic<int> requests{0};
    std::atomic<int> hungUp{0};
    std::atomic<int> waiting{0};

private:
    struct Connection {
        int fd;
        std::string head;
        bool requested = false;
    };

    void wake() {
        const char byte = 0;
        [[maybe_unused]] auto written = ::write(wake_[1], &byte, 1);
    }

    static void changed() { base::RunLoop::main().async([] {}); }

    void serve() {
        while (!stopping_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            for (const auto& c : connections_) fds.push_back({c.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[1].revents) {
                char drain[64];
                while (::read(wake_[0], drain, sizeof drain) > 0) {}
            }
            // Newly accepted connections are polled from the next pass on.
            for (std::size_t i = fds.size(); i-- > 2;)
                if (fds[i].revents) receive(i - 2);
            if (fds[0].revents) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) connections_.push_back({fd});
            }
            answerWaiting();
        }
    }

    void receive(std::size_t index) {
        Connection& c = connections_[index];
        char buffer[4096];
        const auto got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            c.head.append(buffer, static_cast<std::size_t>(got));
            if (!c.requested && c.head.find("\r\n\r\n") != std::string::npos) {
                c.requested = true;
                ++requests;
                ++waiting;
                changed();
            }
            return;
        }
        if (c.requested) {
            ++hungUp;
            --waiting;
            changed();
        }
        ::close(c.fd);
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void answerWaiting() {
        for (auto it = connections_.begin(); it != connections_.end() && toAnswer_ > 0;) {
            if (!it->requested) {
                ++it;
                continue;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                                      std::to_string(body_.size()) + "\r\n\r\n" + body_;
            [[maybe_unused]] auto sent = ::send(it->fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(it->fd);
            it = connections_.erase(it);
            --toAnswer_;
            --waiting;
            changed();
        }
    }

    std::string body_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> toAnswer_{0};
    std::vector<Connection> connections_; // the server's thread only
    std::thread thread_;
};

} // namespace ui::testing
