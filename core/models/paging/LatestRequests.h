#pragma once

#include <cstdint>
#include <map>
#include <optional>

// The requests asked for each record or figure (the key), by the numbers the
// protocol gives its requests, which grow in the order they are sent. A
// successful answer is taken unless the answer to a request sent after it
// has been taken already: an older answer that comes late never replaces a
// newer one. A failure replaces nothing, so a failed newer request leaves
// standing the older answer that comes after it. An answer numbered 0 (none
// known) is taken. A request whose answer writes several keys, of its own
// kind and of another, is taken or not for each of them.
template <class Key>
class LatestRequests {
public:
    void sent(const Key& key, std::uint64_t request) {
        if (request == 0) return;
        pending_[request] = key;
    }

    // The key `request` was sent for; none for 0, for a request not sent
    // here and for one already answered.
    std::optional<Key> keyOf(std::uint64_t request) const {
        const auto it = pending_.find(request);
        if (it == pending_.end()) return std::nullopt;
        return it->second;
    }

    // Whether the successful answer to `request` for `key` is taken; it is
    // taken from now on.
    bool take(const Key& key, std::uint64_t request) {
        if (request == 0) return true;
        pending_.erase(request);
        auto& taken = taken_[key];
        if (request < taken) return false;
        taken = request;
        return true;
    }

    // The failed answer to `request`: the request has ended and nothing of
    // its key changes.
    void failed(std::uint64_t request) { pending_.erase(request); }

    // Whether a request sent for `key` is still waited for.
    bool isAwaited(const Key& key) const {
        for (const auto& [request, pendingKey] : pending_)
            if (pendingKey == key) return true;
        return false;
    }

private:
    std::map<std::uint64_t, Key> pending_;
    std::map<Key, std::uint64_t> taken_;
};
