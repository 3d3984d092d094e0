/*
 * Puts a web view in a test window with a delegate that records each load event and refuses p2p
 * addresses. SetUp builds the view and attaches the watcher, start() opens the window and then
 * installs the browser engine, and loaded() pumps events until loading stops. TearDown undoes this
 * in reverse: engine, alerts, keyboard, view, then window.
 */
#pragma once

#include "PageInput.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>
#include <vector>

namespace desktop::testing {

// Refuses the "p2p" addresses, as the web-page screen does, and writes down
// what it hears.
class Watcher : public ui::WebViewDelegate {
public:
    bool shouldStartLoad(ui::WebView&, const ui::UrlRequest& request, ui::WebNavigationType type) override {
        // Records the address, marked " (link)" for link clicks; only the p2p scheme is refused.
        events.push_back("should " + request.url + (type == ui::WebNavigationType::linkClicked ? " (link)" : ""));
        return request.scheme() != "p2p";
    }
    void didStartLoad(ui::WebView&) override { events.push_back("start"); }
    void didFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void didFailLoad(ui::WebView&, const ui::WebError& error) override {
        events.push_back("fail " + std::to_string(error.code));
    }
    std::vector<std::string> events;
};

// A web view in the middle of a white window, with its engine.
class BrowserEngineTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        web = std::make_shared<ui::WebView>(ui::Rect{20, 100, 300, 400});
        web->setDelegate(watcher);
        window->addSubview(web);
    }
    void TearDown() override {
        // The engine is uninstalled while the web view and window still exist.
        BrowserEngine::uninstall();
        ui::AlertView::resetForTesting();
        ui::Keyboard::shared().reset();
        web.reset();
        DesktopWindowTest::TearDown();
    }
    void start(const PinnedSite& site = {}) {
        open();
        BrowserEngine::install(desktop.get(), site);
    }
    // Whatever pumpUntil returns, so false if loading never ends within its bound.
    bool loaded() { return pumpUntil([&] { return !web->isLoading(); }); }
    BrowserEngine& engine() { return *BrowserEngine::of(*web); }

    std::shared_ptr<ui::WebView> web;
    // Built with the fixture, so SetUp can hand it over; its events pile up across loads until a
    // test clears them.
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
};

} // namespace desktop::testing
