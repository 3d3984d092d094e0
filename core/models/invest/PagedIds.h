#pragma once

#include "core/models/paging/PageCursor.h"
#include "core/models/paging/PageRequests.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The ids of one paged list whose records sit in a cache keyed by id: the
// ids of every page since the last first page, in page order, the total of
// the last reply and whether the last page was full.
//
// A first-page request (type 0) always goes, at once or after the reply on
// its way (which is then dropped); a next-page request goes only while the
// list has more and none of its requests is on its way. Main queue only.
class PagedIds {
public:
    static constexpr std::int32_t kPageSize = 10;
    using Send = std::function<void(std::int32_t page)>;

    // Asks a page through `send`, or nothing when a next page is not to be
    // asked.
    void request(std::int64_t requestType, Send send) {
        if (requestType == 0) return requests_.sendFirst([send = std::move(send)] { send(1); });
        if (!hasMore()) return;
        const std::int32_t page = cursor_.nextPage(ids_.size());
        requests_.sendNext([&] { send(page); });
    }

    // Takes the reply to the request on its way: false when it is to be
    // dropped (a first page was asked after it). A successful one that is
    // kept takes the total and whether the page was full; the caller then
    // empties the ids on a first page and appends the page's.
    bool answered(bool success, std::int64_t total, std::size_t pageCount) {
        if (!requests_.answered()) return false;
        if (!success) return true;
        total_ = total;
        lastPageFull_ = pageCount >= static_cast<std::size_t>(kPageSize);
        return true;
    }

    // Appends the ids of a page that the list does not hold yet.
    void appendPage(const std::vector<std::int32_t>& page, bool firstPage) {
        if (firstPage) cursor_.firstPage();
        std::size_t added = 0;
        for (const std::int32_t id : page) {
            if (names(id)) continue;
            ids_.push_back(id);
            ++added;
        }
        if (!firstPage) cursor_.nextPageAppended(added, page.size());
    }

    // Fewer ids held than the total, or the last page was full; never after
    // a short next page that brought nothing new.
    bool hasMore() const {
        return !cursor_.ended() && (static_cast<std::int64_t>(ids_.size()) < total_ || lastPageFull_);
    }
    bool names(std::int32_t id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

    const std::vector<std::int32_t>& ids() const { return ids_; }
    std::vector<std::int32_t>& ids() { return ids_; }
    std::int64_t total() const { return total_; }

private:
    std::vector<std::int32_t> ids_;
    std::int64_t total_ = 0;
    bool lastPageFull_ = false;
    PageCursor cursor_{kPageSize};
    PageRequests requests_;
};
