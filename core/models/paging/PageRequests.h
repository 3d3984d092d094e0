#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// The page requests of one list. A reply does not name the request it
// answers, so a list has one request on its way at a time: its reply is then
// known to answer it.
//
// A first page (a refresh) starts a new generation of the list. It goes at
// once when nothing is on its way; otherwise it is held until the reply on
// its way comes, and that reply, of an older generation, is dropped. A later
// first page replaces one that is held. A next page goes only while nothing
// is on its way. Every request gets exactly one reply, a failure included.
//
// Main queue only.
class PageRequests {
public:
    using Send = std::function<void()>;

    bool waiting() const { return onItsWay_; }

    // Sends a next page; false (nothing sent) while a request is on its way.
    bool sendNext(const Send& send) {
        if (onItsWay_) return false;
        dispatch(send);
        return true;
    }

    // Sends a first page now, or once the reply on its way has come.
    void sendFirst(Send send) {
        ++generation_;
        if (onItsWay_)
            held_ = std::move(send);
        else
            dispatch(send);
    }

    // Takes the reply to the request on its way: true when it is of the
    // current generation, false when it is to be dropped (a first page
    // followed it, or the list was restarted, or nothing was asked). Sends a
    // held first page.
    bool answered() {
        if (!onItsWay_) return false;
        onItsWay_ = false;
        const bool current = sentGeneration_ == generation_;
        if (held_) dispatch(std::exchange(held_, nullptr));
        return current;
    }

    // A new generation with nothing asked: the reply on its way will be
    // dropped and a held first page is forgotten.
    void restart() {
        ++generation_;
        held_ = nullptr;
    }

private:
    void dispatch(const Send& send) {
        onItsWay_ = true;
        sentGeneration_ = generation_;
        send();
    }

    bool onItsWay_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t sentGeneration_ = 0;
    Send held_;
};
