/*
 * Checks when InputDriver counts a tap aimed at a view as a miss. The fixture stacks two buttons
 * with the same frame in a panel, with the titled target in front. It swaps in a miss observer
 * that keeps the latest message, and TearDown puts the old observer back. Each case rebuilds the
 * fixture, changes one thing, and compares isHittable, whether tap lands, and the reported
 * message.
 */
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"

#include <optional>
#include <string>

namespace ui {
namespace {

using testing::UiTest;

// A tap meant for a view misses it only when something in front of it takes
// the touch (or it is in no window); one that falls through a view that
// takes no touches to what lies behind it is no miss.
class InputDriverTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        panel = std::make_shared<View>(Rect{0, 0, 200, 200});
        back = std::make_shared<Button>(Rect{10, 10, 100, 40});
        // target has the same frame as back and is added after it, so target is in front and back
        // lies behind it.
        target = std::make_shared<Button>(Rect{10, 10, 100, 40});
        target->setTitle("确定", controlStateNormal);
        window->addSubview(panel);
        panel->addSubview(back);
        panel->addSubview(target);
        // setMissObserver returns the observer it replaces, which is kept so TearDown can restore
        // it.
        previous = InputDriver::setMissObserver([this](const std::string& what) { missed = what; });
    }
    void TearDown() override {
        InputDriver::setMissObserver(previous);
        UiTest::TearDown();
    }

    std::shared_ptr<View> panel;
    std::shared_ptr<Button> back;
    std::shared_ptr<Button> target;
    std::optional<std::string> missed;
    InputDriver::MissObserver previous;
};

TEST_F(InputDriverTest, OnlyAViewInFrontOfTheTargetMissesIt) {
    struct Case {
        const char* name;
        std::function<void(InputDriverTest&)> arrange;
        bool lands;
        bool misses;
        const char* saysLandedOn;
    };
    const Case cases[] = {
        {"nothing over it", [](InputDriverTest&) {}, true, false, ""},
        {"a disabled control: the tap falls through to what holds it",
         [](InputDriverTest& t) {
             t.back->removeFromSuperview();
             // With back removed, a disabled target lets the tap reach the panel. The tap lands on
             // no control, yet it is no miss.
             t.target->setEnabled(false);
         },
         false, false, ""},
        {"a view that takes no touches: the tap falls through to the one behind",
         [](InputDriverTest& t) { t.target->setUserInteractionEnabled(false); }, false, false, ""},
        {"a notice in front of it",
         [](InputDriverTest& t) {
             auto cover = std::make_shared<Label>(Rect{0, 0, 200, 200});
             cover->setText("加载中");
             // Interaction is turned on so the cover takes the touch; added to the window, it lies
             // in front of the panel.
             cover->setUserInteractionEnabled(true);
             t.panel->superview()->addSubview(cover);
         },
         false, true, "landed on ui::Label \"加载中\" in ui::Window"},
        {"taken out of its window", [](InputDriverTest& t) { t.target->removeFromSuperview(); }, false, true,
         "the view is in no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown runs first so the observer is restored before SetUp saves it again. Otherwise
        // previous would become this fixture's own observer. Each case then starts from a fresh
        // hierarchy.
        TearDown();
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(InputDriver::isHittable(*target), !c.misses);
        EXPECT_EQ(InputDriver::tap(*target), c.lands);
        ASSERT_EQ(missed.has_value(), c.misses);
        if (missed) {
            EXPECT_NE(missed->find("a tap meant for ui::Button \"确定\""), std::string::npos) << *missed;
            EXPECT_NE(missed->find(c.saysLandedOn), std::string::npos) << *missed;
            // lastFailure holds the same text the observer got.
            EXPECT_EQ(InputDriver::lastFailure(), *missed);
        }
    }
}

} // namespace
} // namespace ui
