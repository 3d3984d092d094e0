#pragma once

#include <cstddef>
#include <cstdint>

// Where the next page of a list starts. The next page follows the count of
// entries held (count / page size + 1). A page is appended without the
// entries whose id the list already holds (after a local removal the page
// asked holds some of them again), so a next page can bring nothing new; it
// would then be asked again and again. A full one moves the next page one
// further; a short one ends the list until the next first page.
class PageCursor {
public:
    explicit PageCursor(std::int32_t pageSize) : pageSize_(pageSize) {}

    std::int32_t pageSize() const { return pageSize_; }
    std::int32_t nextPage(std::size_t held) const {
        return static_cast<std::int32_t>(held) / pageSize_ + 1 + skipped_;
    }
    // A short next page that brought nothing new came.
    bool ended() const { return ended_; }

    void firstPage() {
        skipped_ = 0;
        ended_ = false;
    }
    // A next page of `pageCount` entries added `added` of them.
    void nextPageAppended(std::size_t added, std::size_t pageCount) {
        if (added > 0) return;
        if (pageCount >= static_cast<std::size_t>(pageSize_))
            ++skipped_;
        else
            ended_ = true;
    }

private:
    std::int32_t pageSize_;
    std::int32_t skipped_ = 0;
    bool ended_ = false;
};
