#pragma once

class QString;
class QWebEngineProfile;

namespace desktop {

// The app's own address schemes: the web-page screen's outcome scheme
// ("p2p"), through which the platform's pages report back. The browser
// engine knows only the schemes registered with it: it refuses an address
// of any other before the app is asked, unless a person's tap started the
// navigation. Registered, an app scheme's navigation reaches the page's
// decider whichever way the page sends it (a link, a form, a script, a
// server's redirect, a refresh), and the engine loads nothing of it: a
// request that is no navigation of the page (a picture, a frame) is refused
// by the scheme's handler, and the page's decider never lets one through.
// Another app's scheme stays unregistered, so that its addresses leave the
// page by no more ways than a person's tap.
class AppSchemes {
public:
    AppSchemes() = delete;

    // Before Qt's application object is made, as the engine asks.
    static void registerWithEngine();
    // The handler that refuses every request of the schemes, on a profile.
    static void installOn(QWebEngineProfile& profile);
    static bool isAppScheme(const QString& scheme);
};

} // namespace desktop
