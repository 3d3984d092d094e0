#include "UiTest.h"

#include "platform/ui/ShownViews.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class ShownViewsTest : public UiTest {};

// The front-most match is the last subview drawn, deepest first; what does
// not show (hidden, or transparent to 1 %) hides its whole subtree.
TEST_F(ShownViewsTest, TheFrontMostMatchSkipsWhatDoesNotShow) {
    auto back = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto backChild = std::make_shared<View>(Rect{0, 0, 10, 10});
    auto front = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto frontChild = std::make_shared<View>(Rect{0, 0, 10, 10});
    back->setTag(1);
    backChild->setTag(1);
    front->setTag(1);
    frontChild->setTag(1);
    back->addSubview(backChild);
    front->addSubview(frontChild);
    window->addSubview(back);
    window->addSubview(front);
    const auto tagged = [](View& view) { return view.tag() == 1; };

    struct Case {
        const char* what;
        std::function<void()> change;
        View* found;
    };
    const std::vector<Case> cases{
        {"all shown: the front view's child", [] {}, frontChild.get()},
        {"that child hidden: the front view", [&] { frontChild->setHidden(true); }, front.get()},
        {"the front view transparent", [&] { front->setAlpha(0.01); }, backChild.get()},
        {"the front view nearly so", [&] { front->setAlpha(0.02); }, front.get()},
        {"the window hidden", [&] { window->setHidden(true); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ShownViews::frontMost(*window, tagged), c.found);
    }
}

} // namespace
} // namespace ui
