#pragma once

#include "platform/ui/loading/HttpsPreCheck.h"

#include <map>
#include <string>
#include <vector>

namespace ui {

// A pre-check for tests: it records what it is asked and answers when the
// test says so.
class FakeHttpsPreCheck : public HttpsPreCheck {
public:
    Id start(const UrlRequest& request, Completion completion) override;
    void cancel(Id id) override;

    // Every address asked, oldest first, also those cancelled or answered.
    const std::vector<std::string>& requested() const { return requested_; }
    // The requests themselves, in the same order.
    const std::vector<UrlRequest>& requests() const { return requests_; }
    std::size_t runningCount() const { return running_.size(); }
    // Answers the oldest running check on the main queue (at once, since
    // the caller runs there); false when none is running.
    bool complete(Outcome outcome);

private:
    std::vector<std::string> requested_;
    std::vector<UrlRequest> requests_;
    std::map<Id, Completion> running_;
    Id nextId_ = 1;
};

} // namespace ui
