#pragma once

#include <QWebEnginePage>

#include <functional>

namespace desktop {

// A page whose every navigation is put to a decider first.
class BrowserPage : public QWebEnginePage {
public:
    using Decider = std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)>;

    BrowserPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    void setDecider(Decider decider) { decider_ = std::move(decider); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return decider_ ? decider_(url, type, isMainFrame) : false;
    }

private:
    Decider decider_;
};

} // namespace desktop
