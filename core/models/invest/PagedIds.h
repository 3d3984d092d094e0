#pragma once

#include "core/models/paging/PagedList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The ids of one paged list whose records sit in a cache keyed by id: the
// ids of every page since the last first page, in page order, the total of
// the last reply and whether the last page was full.
//
// A first-page request (type 0) always goes out; a next-page request goes
// out only while the list has more and no page request of it waits for its
// reply. Main queue only.
class PagedIds {
public:
    static constexpr std::int32_t kPageSize = 10;

    // The page to ask for, or none when nothing is to be sent. Counts the
    // request as sent when it answers a page.
    std::optional<std::int32_t> nextPage(std::int64_t requestType) {
        if (requestType != 0 && (!hasMore() || requests_.waiting())) return std::nullopt;
        const std::int32_t page = requestType != 0 ? static_cast<std::int32_t>(ids_.size()) / kPageSize + 1 : 1;
        requests_.sent();
        return page;
    }

    // Counts the reply of a request; a successful one takes the total and
    // whether the page was full (the ids are the caller's to change).
    void answered(bool success, std::int64_t total, std::size_t pageCount) {
        requests_.answered();
        if (!success) return;
        total_ = total;
        lastPageFull_ = pageCount >= static_cast<std::size_t>(kPageSize);
    }

    // Fewer ids held than the total, or the last page was full.
    bool hasMore() const { return static_cast<std::int64_t>(ids_.size()) < total_ || lastPageFull_; }
    bool names(std::int32_t id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

    const std::vector<std::int32_t>& ids() const { return ids_; }
    std::vector<std::int32_t>& ids() { return ids_; }
    std::int64_t total() const { return total_; }

private:
    std::vector<std::int32_t> ids_;
    std::int64_t total_ = 0;
    bool lastPageFull_ = false;
    PageRequests requests_;
};
