#pragma once

class QWebEngineProfile;

namespace desktop {

// The browser engine's profile of the current session, kept in memory only.
// The platform's pages (recharge, withdrawal, payment, authentication) are
// opened with the user's session, so a session's end (the logout notice)
// clears the profile's cookies and cache, and the pages opened from then on
// get a fresh profile: no cookie, storage or cached page of one user reaches
// the next. A web view still open gets a fresh page on the fresh profile
// (BrowserEngine::endSession).
class SessionProfile {
public:
    SessionProfile() = delete;

    static QWebEngineProfile* current();
    static void endSession();
    // Ends the session's profile on every logout notice from now on, or no
    // longer.
    static void followSessions();
    static void stopFollowing();
};

} // namespace desktop
