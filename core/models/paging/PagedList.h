#pragma once

#include "core/models/paging/AppendNew.h"
#include "core/models/paging/PageCursor.h"
#include "core/models/paging/PageRequests.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The cached pages of one list that a screen pages through: the records of
// every page received since the last first page, the total of the last reply
// and whether the last page was full.
//
// A first-page request (more = false) always goes, at once or after the
// reply on its way (whose records are then dropped); a next-page request
// goes only while the list has more and none of its requests is on its way
// (the screens ask again every time their loading row comes into view).
// A failed reply changes nothing; a successful first page replaces the
// records, a later page appends those whose id the list does not hold yet.
//
// A list that serves several filters or tabs names the one each request is
// of by a key: the held records are of one key, a next page is asked only of
// that key, and the first page of another key replaces the records whatever
// its outcome (a failed one leaves the list empty), so the rows of two keys
// never mix. Main queue only.
template <class T>
class PagedList {
public:
    using Records = std::vector<std::shared_ptr<T>>;
    // A record's id; 0 for none. Empty when the records have no ids.
    using IdOf = std::function<std::int64_t(const T&)>;
    using Send = std::function<void(std::int32_t page)>;

    explicit PagedList(std::int32_t pageSize, IdOf idOf = nullptr) : cursor_(pageSize), idOf_(std::move(idOf)) {}

    // Asks a page of `key` through `send` (with its page number), or nothing
    // when a next page is not to be asked.
    void request(bool more, Send send, std::int64_t key = 0) {
        if (!more) {
            askedKey_ = key;
            return requests_.sendFirst([send = std::move(send)] { send(1); });
        }
        if (!hasMore() || key != key_) return;
        const std::int32_t page = cursor_.nextPage(records_.size());
        requests_.sendNext([&] { send(page); });
    }

    // The reply to the request on its way; requestType 0 is a first page.
    // False when it was dropped: a first page was asked after it, or the
    // list was cleared.
    bool onReply(bool success, std::int64_t total, const Records& page, std::int64_t requestType) {
        if (!requests_.answered()) return false;
        if (requestType == 0 && askedKey_ != key_) {
            // The records of the old key go, whatever the outcome.
            key_ = askedKey_;
            records_.clear();
            total_ = 0;
            lastPageFull_ = false;
            cursor_.firstPage();
        }
        if (!success) return true;
        if (requestType == 0) {
            records_.clear();
            cursor_.firstPage();
        }
        total_ = total;
        lastPageFull_ = static_cast<std::int64_t>(page.size()) >= cursor_.pageSize();
        received_ = true;
        const std::size_t added = appendNew(records_, page, idOf_);
        if (requestType != 0) cursor_.nextPageAppended(added, page.size());
        return true;
    }

    // Fewer records held than the total, or the last page was full; never
    // after a short next page that brought nothing new.
    bool hasMore() const {
        return !cursor_.ended() && (static_cast<std::int64_t>(records_.size()) < total_ || lastPageFull_);
    }

    // A page of the list is on its way.
    bool waiting() const { return requests_.waiting(); }

    // False until the first successful reply (the list does not exist yet).
    bool received() const { return received_; }
    // The key the held records are of.
    std::int64_t key() const { return key_; }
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
    // reply; the reply on its way will be dropped.
    void clear() {
        records_.clear();
        total_ = 0;
        lastPageFull_ = false;
        received_ = false;
        cursor_.firstPage();
        requests_.restart();
    }

private:
    PageCursor cursor_;
    IdOf idOf_;
    Records records_;
    std::int64_t total_ = 0;
    bool lastPageFull_ = false;
    bool received_ = false;
    std::int64_t key_ = 0;      // of the held records
    std::int64_t askedKey_ = 0; // of the last first page asked
    PageRequests requests_;
};
