/*
 * Drives taps and drags through InputDriver into a parent view carrying a recognizer, and a child
 * that logs its touch phases. The logs show how recognition meets touch delivery. When a
 * recognizer fires, the child's touch ends as cancelled; when its delegate refuses, the child
 * receives the touch as usual. Gate counts how often a recognizer asks whether to begin.
 */
#include "UiTest.h"

#include "platform/ui/InputDriver.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

// Records each touch phase in order, so tests can compare the exact sequence.
class Recorder : public View {
public:
    using View::View;
    std::vector<std::string> events;
    void touchesBegan(const TouchSet&, const Event&) override { events.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event&) override { events.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { events.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { events.push_back("cancelled"); }
};

class Gate : public GestureRecognizerDelegate {
public:
    bool allow = true;
    int asked = 0;
    // Answers with allow and counts every question.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        ++asked;
        return allow;
    }
};

class GestureRecognizerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent = std::make_shared<View>(Rect{0, 0, 300, 300});
        // The child spans 50 to 150 on both axes in parent coordinates, so its centre is (100,
        // 100).
        child = std::make_shared<Recorder>(Rect{50, 50, 100, 100});
        parent->addSubview(child);
        window->addSubview(parent);
    }
    std::shared_ptr<View> parent;
    std::shared_ptr<Recorder> child;
};

TEST_F(GestureRecognizerTest, ATapOnAnAncestorFiresAndCancelsTheViewsTouches) {
    int taps = 0;
    Point where;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& r) {
        ++taps;
        where = r.locationInView(parent.get());
    });
    parent->addGestureRecognizer(tap);

    EXPECT_TRUE(InputDriver::tap(*child));
    EXPECT_EQ(taps, 1);
    // Tapping the child lands on its centre, which is (100, 100) in the parent's space.
    EXPECT_EQ(where, (Point{100, 100}));
    // The child saw the touch begin before the recognizer fired, then got cancelled instead of
    // ended.
    EXPECT_EQ(child->events, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(tap->state(), GestureRecognizer::State::possible) << "reset for the next touch";
}

TEST_F(GestureRecognizerTest, TheDelegateCanRefuseATap) {
    int taps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    auto gate = std::make_shared<Gate>();
    gate->allow = false;
    tap->setDelegate(gate);
    parent->addGestureRecognizer(tap);

    InputDriver::tap(*child);
    EXPECT_EQ(taps, 0);
    // The delegate is asked once, and its refusal leaves the tap to the child, which sees a normal
    // end.
    EXPECT_EQ(gate->asked, 1);
    EXPECT_EQ(child->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureRecognizerTest, AFingerThatWandersIsNoTap) {
    int taps = 0;
    parent->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    // The finger travels 30 points, which the test expects is too far to count as a tap.
    InputDriver::drag(*child, {{10, 10}, {40, 10}});
    EXPECT_EQ(taps, 0);
}

TEST_F(GestureRecognizerTest, APanBeginsAfterTenPointsAndReportsItsTranslation) {
    std::vector<std::pair<GestureRecognizer::State, Point>> seen;
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addAction([&](GestureRecognizer& r) {
        seen.emplace_back(r.state(), static_cast<PanGestureRecognizer&>(r).translationInView(parent.get()));
    });
    parent->addGestureRecognizer(pan);

    // The drag starts at (100,100), inside the child. The move to 105 is only 5 points, below ten,
    // so there is no action yet. The move to 120 is 20 points and begins the pan with translation
    // (20, 0). The last point gives (50, 10), and the end repeats it.
    InputDriver::drag(*parent, {{100, 100}, {105, 100}, {120, 100}, {150, 110}});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(GestureRecognizer::State::began, Point{20, 0}));
    EXPECT_EQ(seen[1], std::make_pair(GestureRecognizer::State::changed, Point{50, 10}));
    EXPECT_EQ(seen[2], std::make_pair(GestureRecognizer::State::ended, Point{50, 10}));
    // The child got the first move before the pan began, then it was cancelled.
    EXPECT_EQ(child->events, (std::vector<std::string>{"began", "moved", "cancelled"}));
}

TEST_F(GestureRecognizerTest, ARefusedPanLeavesTheTouchesToTheView) {
    auto pan = std::make_shared<PanGestureRecognizer>();
    auto gate = std::make_shared<Gate>();
    gate->allow = false;
    pan->setDelegate(gate);
    parent->addGestureRecognizer(pan);
    InputDriver::drag(*parent, {{100, 100}, {130, 100}, {140, 100}});
    EXPECT_EQ(pan->state(), GestureRecognizer::State::possible);
    // With the pan refused, every move and the end reach the child.
    EXPECT_EQ(child->events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

} // namespace
} // namespace ui
