#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Counts the page requests of one list that still wait for their reply, so
// that a list never asks for the next page while one is on its way (the
// screens ask again every time their loading row comes into view).
class PageRequests {
public:
    bool waiting() const { return waiting_ > 0; }
    void sent() { ++waiting_; }
    // Every request gets exactly one reply, a failure included.
    void answered() {
        if (waiting_ > 0) --waiting_;
    }

private:
    int waiting_ = 0;
};

// The cached pages of one list that a screen pages through: the records of
// every page received since the last first page, the total of the last reply
// and whether the last page was full.
//
// A first-page request (more = false) always goes out; a next-page request
// goes out only while the list has more and no page request of it waits.
// A failed reply changes nothing; a successful first page replaces the
// records, a later page appends to them. Main queue only.
template <class T>
class PagedList {
public:
    using Records = std::vector<std::shared_ptr<T>>;

    explicit PagedList(std::int32_t pageSize) : pageSize_(pageSize) {}

    // The page to ask for, or none when nothing is to be sent. Counts the
    // request as sent when it answers a page.
    std::optional<std::int32_t> nextPage(bool more) {
        if (more && (!hasMore() || requests_.waiting())) return std::nullopt;
        const std::int32_t page = more ? static_cast<std::int32_t>(records_.size()) / pageSize_ + 1 : 1;
        requests_.sent();
        return page;
    }

    // The reply to a request of nextPage; requestType 0 is a first page.
    void onReply(bool success, std::int64_t total, const Records& page, std::int64_t requestType) {
        requests_.answered();
        if (!success) return;
        if (requestType == 0) records_.clear();
        total_ = total;
        lastPageFull_ = static_cast<std::int64_t>(page.size()) >= pageSize_;
        received_ = true;
        records_.insert(records_.end(), page.begin(), page.end());
    }

    // Fewer records held than the total, or the last page was full.
    bool hasMore() const { return static_cast<std::int64_t>(records_.size()) < total_ || lastPageFull_; }

    // False until the first successful reply (the list does not exist yet).
    bool received() const { return received_; }
    const Records& records() const { return records_; }
    std::int64_t total() const { return total_; }

    // The record at `index`, or null when there is none.
    std::shared_ptr<T> at(std::size_t index) const { return index < records_.size() ? records_[index] : nullptr; }

    // Takes one record out and counts one fewer in the total; false when
    // there is no record at `index`.
    bool removeAt(std::size_t index) {
        if (index >= records_.size()) return false;
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
        --total_;
        return true;
    }

    // Forgets every record, the total and the flag, as before the first
    // reply. Requests on their way still count as waiting.
    void clear() {
        records_.clear();
        total_ = 0;
        lastPageFull_ = false;
        received_ = false;
    }

private:
    std::int32_t pageSize_;
    Records records_;
    std::int64_t total_ = 0;
    bool lastPageFull_ = false;
    bool received_ = false;
    PageRequests requests_;
};
