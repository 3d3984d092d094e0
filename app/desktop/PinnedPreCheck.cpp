/*
 * Sends each pre-check to one of two inner checks, by whether the pinned site covers the URL, and
 * folds which check it was into the id it answers, so `cancel` reaches the same check.
 */
#include "app/desktop/PinnedPreCheck.h"

#include "platform/net/HttpClient.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"

namespace desktop {

PinnedPreCheck::PinnedPreCheck(PinnedSite site)
    : site_(std::move(site)),
      pinned_(std::make_shared<ui::SystemHttpsPreCheck>(net::HttpClient::shared(), site_.trust)),
      system_(std::make_shared<ui::SystemHttpsPreCheck>(net::HttpClient::shared())) {}

ui::HttpsPreCheck::Id PinnedPreCheck::start(const ui::UrlRequest& request, Completion completion) {
    const bool pinned = site_.covers(request.url);
    const Id inner = (pinned ? pinned_ : system_)->start(request, std::move(completion));
    // Example: inner id 5 from the pinned check answers 11, and `cancel(11)` sends 5 back to it.
    return inner * 2 + (pinned ? 1 : 0);
}

void PinnedPreCheck::cancel(Id id) { (id % 2 ? pinned_ : system_)->cancel(id / 2); }

} // namespace desktop
