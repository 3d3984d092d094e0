#include "app/desktop/SessionProfile.h"

#include "app/desktop/AppSchemes.h"
#include "app/desktop/BrowserEngine.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "platform/base/NotificationCenter.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <memory>
#include <vector>

namespace desktop {

namespace {

struct Profiles {
    QWebEngineProfile* current = nullptr;
    // Ended ones, emptied, for the pages that may still use them; the engine
    // must not lose a profile under a page, so they stay to the end.
    std::vector<QWebEngineProfile*> ended;
};

Profiles& profiles() {
    static Profiles all;
    return all;
}

// The logout notice's observer.
struct Follower {};

std::shared_ptr<Follower>& follower() {
    static std::shared_ptr<Follower> one;
    return one;
}

} // namespace

QWebEngineProfile* SessionProfile::current() {
    auto& all = profiles();
    // No storage name: off the record, nothing on disk.
    if (!all.current) {
        all.current = new QWebEngineProfile();
        AppSchemes::installOn(*all.current);
    }
    return all.current;
}

void SessionProfile::endSession() {
    auto& all = profiles();
    if (!all.current) return;
    all.current->cookieStore()->deleteAllCookies();
    all.current->clearHttpCache();
    all.current->clearAllVisitedLinks();
    all.ended.push_back(all.current);
    all.current = nullptr;
}

void SessionProfile::followSessions() {
    auto& one = follower();
    if (one) return;
    one = std::make_shared<Follower>();
    QVNotificationHelper::addObserver(
        one,
        [](const base::Notification&) {
            endSession();
            BrowserEngine::endSession();
        },
        QVNotificationName::user_logout);
}

void SessionProfile::stopFollowing() {
    auto& one = follower();
    if (!one) return;
    base::NotificationCenter::defaultCenter().removeObserver(one.get());
    one.reset();
}

} // namespace desktop
