#pragma once

#include "platform/base/PlatformLog.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui::testing {

using Log = std::vector<std::string>;

// A screen that writes its life cycle into a shared log: "<name> <event>",
// with " animated" for animated transitions.
class RecordingController : public ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    ~RecordingController() override { add("destroyed"); }

    const std::string& name() const { return name_; }
    std::function<void()> onViewDidLoad;

    void viewDidLoad() override {
        add("viewDidLoad");
        if (onViewDidLoad) onViewDidLoad();
    }
    void viewWillAppear(bool animated) override { add("willAppear", animated); }
    void viewDidAppear(bool animated) override { add("didAppear", animated); }
    void viewWillDisappear(bool animated) override { add("willDisappear", animated); }
    void viewDidDisappear(bool animated) override { add("didDisappear", animated); }
    void didReceiveMemoryWarning() override { add("memoryWarning"); }

private:
    void add(const std::string& event, bool animated = false) {
        log_->push_back(name_ + " " + event + (animated ? " animated" : ""));
    }

    std::string name_;
    std::shared_ptr<Log> log_;
};

// A navigation controller whose push gives the pushed screen a back item
// first, as the app's own navigation controller does.
class RecordingNavigation : public NavigationController {
public:
    RecordingNavigation(std::shared_ptr<ViewController> root, std::shared_ptr<Log> log)
        : NavigationController(std::move(root)), log_(std::move(log)) {}

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated,
                            Completion completion = {}) override {
        if (auto recording = std::dynamic_pointer_cast<RecordingController>(controller))
            log_->push_back("push " + recording->name());
        if (!viewControllers().empty())
            controller->navigationItem().setLeftBarButtonItem(
                std::make_shared<BarButtonItem>("back", BarButtonItem::Style::plain, [](BarButtonItem&) {}));
        NavigationController::pushViewController(std::move(controller), animated, std::move(completion));
    }

private:
    std::shared_ptr<Log> log_;
};

// Screens on a shown window, a shared life-cycle log and the platform log's
// lines.
class ControllerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        base::PlatformLog::setSink([this](base::PlatformLog::Level, std::string_view line) {
            platformLog.emplace_back(line);
        });
    }
    void TearDown() override {
        base::PlatformLog::setSink({});
        window->setRootViewController(nullptr);
        Storyboard::resetForTesting();
        Nib::resetForTesting();
        UiTest::TearDown();
    }

    std::shared_ptr<RecordingController> screen(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }

    // A navigation controller with `root`, shown as the window's root; the
    // log starts empty.
    std::shared_ptr<RecordingNavigation> showNavigation(std::shared_ptr<ViewController> root) {
        auto navigation = std::make_shared<RecordingNavigation>(std::move(root), log);
        window->setRootViewController(navigation);
        log->clear();
        return navigation;
    }

    // Everything logged since the last call.
    Log take() {
        Log out = std::move(*log);
        log->clear();
        return out;
    }

    bool platformLogMentions(const std::string& text) const {
        for (const auto& line : platformLog)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::string> platformLog;
};

} // namespace ui::testing
