#include "DesktopWindowFixture.h"

#include "app/desktop/TextOverlap.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"

#include <functional>
#include <string>
#include <vector>

namespace desktop::testing {
namespace {

std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame) {
    auto shown = std::make_shared<ui::Label>(frame);
    shown->setText(text);
    return shown;
}

std::shared_ptr<ui::View> panel(const ui::Color& colour) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 100, 375, 40});
    view->setBackgroundColor(colour);
    view->addSubview(label("起投金额提示", {0, 0, 375, 40}));
    return view;
}

// A text painted over another with nothing opaque between is found, with
// both texts named; what hides the lower text, or keeps it out of sight,
// and the passing notices that lie over the screen by design, are not.
TEST_F(DesktopWindowTest, TextsThatShowThroughOneAnotherAreFound) {
    struct Case {
        const char* name;
        std::function<void(ui::View& root)> build;
        std::vector<std::string> found;
    };
    const std::string through = "a text over another: \"起投金额提示\" over \"募集时间\"";
    const std::vector<Case> cases{
        {"a translucent panel over a row", [](ui::View& root) {
             root.addSubview(label("募集时间", {0, 100, 375, 40}));
             root.addSubview(panel(ui::Color::white(0, 0.6)));
         }, {through}},
        {"an opaque panel over a row", [](ui::View& root) {
             root.addSubview(label("募集时间", {0, 100, 375, 40}));
             root.addSubview(panel(ui::Color::white(0.4)));
         }, {}},
        {"texts side by side", [](ui::View& root) {
             root.addSubview(label("募集时间", {0, 100, 120, 40}));
             root.addSubview(label("起投金额提示", {200, 100, 175, 40}));
         }, {}},
        {"a row scrolled out of its list", [](ui::View& root) {
             auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 140, 375, 400});
             list->setContentSize({375, 1000});
             list->addSubview(label("募集时间", {0, 0, 375, 40}));
             list->setContentOffset({0, 40});
             root.addSubview(list);
             root.addSubview(label("起投金额提示", {0, 100, 375, 80}));
         }, {}},
        {"a toast over a row", [](ui::View& root) {
             root.addSubview(label("募集时间", {0, 300, 375, 40}));
             ui::Toast::show("起投金额提示", 2.0);
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<ui::View>(window->bounds());
        window->addSubview(root);
        c.build(*root);
        EXPECT_EQ(TextOverlap::found(), c.found);
        root->removeFromSuperview();
        ui::Toast::hideCurrent();
    }
}

} // namespace
} // namespace desktop::testing
