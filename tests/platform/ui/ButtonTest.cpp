/*
 * Tests a Button in the test window: how per-state titles, colours and images fall back to the
 * normal state, how the shown title label follows selection, and which control events taps and
 * drags send. SetUp puts a fresh button at {20, 20, 100, 40} on the window and has its touch-down,
 * touch-up-inside and touch-up-outside actions append to `events`. Each test then compares that
 * sequence of strings with the one it expects. Input goes through InputDriver, not by calling the
 * actions directly.
 */
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        button = std::make_shared<Button>(Rect{20, 20, 100, 40});
        window->addSubview(button);
        // The actions append in the order they fire, so `events` records the order of the control
        // events as well as which ones fired.
        button->addAction(controlEventTouchDown, [this](Control&) { events.push_back("down"); });
        button->addAction(controlEventTouchUpInside, [this](Control&) { events.push_back("up inside"); });
        button->addAction(controlEventTouchUpOutside, [this](Control&) { events.push_back("up outside"); });
    }
    std::shared_ptr<Button> button;
    std::vector<std::string> events;
};

TEST_F(ButtonTest, StatesWithoutAValueOfTheirOwnFallBackToNormal) {
    button->setTitle("normal", controlStateNormal);
    button->setTitle("selected", controlStateSelected);
    button->setTitleColor(Color::redColor(), controlStateHighlighted);

    struct Case {
        unsigned state;
        const char* title;
        Color color;
    };
    // Only normal and selected get titles, and only highlighted gets a colour. Every other state,
    // including the combined ones, is expected to fall back to normal's value and not to a partly
    // matching state.
    const Case cases[] = {
        {controlStateNormal, "normal", Color::whiteColor()}, // a custom button's default colour
        {controlStateSelected, "selected", Color::whiteColor()},
        {controlStateHighlighted, "normal", Color::redColor()},
        {controlStateDisabled, "normal", Color::whiteColor()},
        {controlStateSelected | controlStateHighlighted, "normal", Color::whiteColor()}, // not "selected"
        {controlStateSelected | controlStateDisabled, "normal", Color::whiteColor()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button->titleForState(c.state), c.title) << c.state;
        EXPECT_EQ(button->titleColorForState(c.state), c.color) << c.state;
    }
    // No image was set for any state, so even the fallback yields nullptr.
    EXPECT_EQ(button->imageForState(controlStateHighlighted), nullptr);
}

TEST_F(ButtonTest, TheShownTitleFollowsTheState) {
    button->setTitle("off", controlStateNormal);
    button->setTitle("on", controlStateSelected);
    // The label shows the normal title before any state change.
    EXPECT_EQ(button->titleLabel()->text(), "off");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "on");
    EXPECT_EQ(button->titleLabel()->text(), "on");
    button->setAttributedTitle(AttributedString("styled", Color::redColor()), controlStateSelected);
    EXPECT_EQ(button->titleLabel()->text(), "styled") << "the attributed title wins";
    // With normal's title cleared and the button back in the normal state, there is no title to
    // show, so the label is expected to be hidden rather than to show empty text.
    button->setTitle(std::nullopt, controlStateNormal);
    button->setSelected(false);
    EXPECT_TRUE(button->titleLabel()->isHidden());
}

TEST_F(ButtonTest, ATapSendsTouchDownThenTouchUpInside) {
    EXPECT_TRUE(InputDriver::tap(*button));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
    // The button must not stay highlighted once the touch has ended.
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, LiftingOutsideSendsTouchUpOutside) {
    // The drag starts inside the button and ends far below its 40-point height, so the lift counts
    // as outside.
    InputDriver::drag(*button, {{50, 20}, {50, 200}});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up outside"}));
}

TEST_F(ButtonTest, ADisabledButtonTakesNoTouches) {
    button->setEnabled(false);
    // A disabled button takes no touches, so tap reports false and no action fires, not even
    // touch-down.
    EXPECT_FALSE(InputDriver::tap(*button));
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ATapRecogniserAroundTheButtonDoesNotTakeItsTaps) {
    int taps = 0;
    // The recogniser sits on the window, an ancestor of the button. The button's events must win
    // over it, while a tap on empty window space at {300, 300} still reaches it.
    window->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    InputDriver::tap(*button);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
    EXPECT_EQ(taps, 0);
    InputDriver::tapScreen({300, 300});
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, ATargetHeldWeaklyStopsGettingActionsWhenGone) {
    struct Screen {
        int presses = 0;
        void pressed(Control&) { ++presses; }
    };
    auto screen = std::make_shared<Screen>();
    button->addTarget(screen, &Screen::pressed, controlEventTouchUpInside);
    InputDriver::tap(*button);
    EXPECT_EQ(screen->presses, 1);
    // This drops the only strong reference to the Screen, so the next tap has no live target to
    // call.
    screen.reset();
    InputDriver::tap(*button); // nothing to call, nothing breaks
}

} // namespace
} // namespace ui
