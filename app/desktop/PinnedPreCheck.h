#pragma once

#include "app/desktop/PinnedSite.h"
#include "platform/ui/loading/HttpsPreCheck.h"

#include <memory>

namespace desktop {

// The web-page screen's pre-check on the desktop: a page of the pinned site
// is checked with the site's pinned certificate (the simulator's is in no
// system store), every other page with the system's trust.
class PinnedPreCheck : public ui::HttpsPreCheck {
public:
    explicit PinnedPreCheck(PinnedSite site);

    Id start(const ui::UrlRequest& request, Completion completion) override;
    void cancel(Id id) override;

private:
    PinnedSite site_;
    std::shared_ptr<ui::HttpsPreCheck> pinned_;
    std::shared_ptr<ui::HttpsPreCheck> system_;
    // An id is the inner check's id times two, plus one for the pinned check.
};

} // namespace desktop
