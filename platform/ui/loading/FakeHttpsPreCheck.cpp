/*
 * Records each started request and holds its completion under an increasing id; complete() answers
 * the lowest id, which is the oldest, because std::map keeps its ids in order.
 */
#include "platform/ui/loading/FakeHttpsPreCheck.h"

namespace ui {

HttpsPreCheck::Id FakeHttpsPreCheck::start(const UrlRequest& request, Completion completion) {
    requested_.push_back(request.url);
    requests_.push_back(request);
    const Id id = nextId_++;
    running_[id] = std::move(completion);
    return id;
}

void FakeHttpsPreCheck::cancel(Id id) { running_.erase(id); }

bool FakeHttpsPreCheck::complete(Outcome outcome) {
    if (running_.empty()) return false;
    // The entry is removed before its completion runs, so that completion may start or cancel
    // checks.
    auto node = running_.extract(running_.begin());
    if (node.mapped()) node.mapped()(outcome);
    return true;
}

} // namespace ui
