#pragma once

#include <cstdint>
#include <vector>

namespace base {
struct Notification;
}

// The requests that one screen has sent and still waits for, by the numbers
// that the models' calls answer. Every notice in answer to a request names
// it (`key_request`); a screen takes only the notices of its own requests,
// so an answer to a request sent by another screen, or by an earlier screen
// of the same kind that the person left, changes nothing on it.
class QVOwnRequests {
public:
    // The number of the request a notice answers; 0 when it names none.
    static std::uint64_t requestOf(const base::Notification& notification);

    // 0 (nothing was sent) is not kept.
    void sent(std::uint64_t request);
    // Whether the notice answers one of these requests; that one is over.
    bool take(const base::Notification& notification);
    // Whether the notice answers one of these requests; it stays awaited.
    bool answers(const base::Notification& notification) const;
    bool isWaiting() const { return !requests_.empty(); }
    // Gives up every request awaited: their answers change nothing here.
    void forget() { requests_.clear(); }

private:
    std::vector<std::uint64_t> requests_;
};
