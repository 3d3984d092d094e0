/*
 * Drives the desktop window with Qt events (mouse clicks, key clicks, input-method and wheel
 * events) and checks what the kit's views make of them: text fields with pre-edit and the
 * clipboard, the drawn keyboard, Escape as a way back, nested scroll views, a picker, the
 * application life cycle and the pattern grid. Each test adds its views to the fixture's window
 * and calls open(). It then sends events to the DesktopWindow through QTest or
 * QApplication::sendEvent and reads the views' state afterwards. TearDown calls
 * AlertView::resetForTesting before the window fixture's own teardown, since several tests show
 * alerts.
 */
#include "DesktopWindowFixture.h"

#include "app/desktop/AppLifeCycle.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "shell/QVBaseViewController.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVGestureView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace desktop::testing {
namespace {

class DesktopInputTest : public DesktopWindowTest {
protected:
    void TearDown() override {
        ui::AlertView::resetForTesting();
        DesktopWindowTest::TearDown();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(desktop.get(), key, modifiers); }
    void send(QEvent& event) { QApplication::sendEvent(desktop.get(), &event); }
    // A notch is 120 eighths of a degree, Qt's standard step. Negative counts turn the wheel
    // toward the user, which the tests read as moving down the content: -1 gives an angle of -120
    // and, in the scroll test, an offset 48 points further on.
    void wheel(QPoint at, int notches) { wheelAngle(at, 120 * notches); }
    // A fine wheel or a touchpad: the angle in eighths of a degree.
    void wheelAngle(QPoint at, int angle) {
        // Only the vertical angle delta is set: there is no pixel delta, no button, no modifier
        // and no scroll phase, and the event is not marked inverted. The global position comes
        // from mapping `at` through the window.
        QWheelEvent event(at, desktop->mapToGlobal(at), {}, QPoint(0, angle), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        send(event);
    }
};

TEST_F(DesktopInputTest, KeysAndTheInputMethodReachTheFieldBeingEdited) {
    auto name = std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40});
    auto password = std::make_shared<ui::TextField>(ui::Rect{20, 160, 300, 40});
    password->setSecureTextEntry(true);
    window->addSubview(name);
    window->addSubview(password);
    open();

    // (170, 120) lies inside the name field's rect, which spans x 20–320 and y 100–140.
    QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(170, 120));
    ASSERT_TRUE(name->isEditing());
    // Eleven digits and a stray x; the backspace removes only the x.
    QTest::keyClicks(desktop.get(), "13800000000x");
    key(Qt::Key_Backspace);
    EXPECT_EQ(name->text(), "13800000000");
    EXPECT_TRUE(desktop->testAttribute(Qt::WA_InputMethodEnabled));
    // The cursor rectangle reported to the input method must fall within the field being edited.
    EXPECT_TRUE(QRect(20, 100, 300, 40).contains(desktop->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));

    // A pre-edit shows in the field but is not its text until committed.
    QInputMethodEvent preedit("tou", {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1)});
    send(preedit);
    EXPECT_EQ(name->markedText(), "tou");
    EXPECT_EQ(name->text(), "13800000000");
    QInputMethodEvent commit;
    commit.setCommitString("投");
    send(commit);
    EXPECT_FALSE(name->hasMarkedText());
    EXPECT_EQ(name->text(), "13800000000投");

    // The cursor keys and the edit shortcuts; the copy reaches the clipboard.
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "投");
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(name->text(), "3800000000投");

    // The password field takes keys without the input method, and a paste
    // from the clipboard.
    QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(170, 180));
    ASSERT_TRUE(password->isEditing());
    // With secure entry the window reports the input method off and offers no surrounding text.
    EXPECT_FALSE(desktop->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_FALSE(desktop->inputMethodQuery(Qt::ImSurroundingText).isValid());
    QTest::keyClicks(desktop.get(), "abc123");
    QGuiApplication::clipboard()->setText("粘贴");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(password->text(), "abc123粘贴");
    // The name field is left alone: the keys and the paste reach only the field being edited.
    EXPECT_EQ(name->text(), "3800000000投");
}

// The drawn keyboard owns its area on the desktop too: no click on it
// reaches the button under it, and its keys type into the amount field.
TEST_F(DesktopInputTest, ClicksOnTheDrawnKeyboardTypeAndNeverReachWhatLiesUnderIt) {
    auto amount = std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40});
    // A decimal pad is what brings up the drawn keyboard that this test clicks.
    amount->setKeyboardType(ui::KeyboardType::decimalPad);
    const ui::Rect screen = ui::Screen::main().bounds();
    // The button fills the screen from y 200 down, so it lies under the keyboard. It counts both
    // touch-down and touch-up-inside, so any press on it would show.
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 200, screen.size.width, screen.size.height - 200});
    int fired = 0;
    button->addAction(ui::controlEventTouchUpInside | ui::controlEventTouchDown, [&](ui::Control&) { ++fired; });
    window->addSubview(amount);
    window->addSubview(button);
    open();
    QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(170, 120));
    ASSERT_TRUE(amount->isEditing());

    auto& keyboard = ui::Keyboard::shared();
    const auto click = [&](ui::Point at) {
        QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(int(at.x), int(at.y)));
    };
    const ui::Rect area = keyboard.frame();
    // A grid of clicks 7 points apart, starting 1 point inside the keyboard's frame; any one that
    // fell through would raise `fired`.
    for (double y = area.minY() + 1; y < area.maxY(); y += 7)
        for (double x = area.minX() + 1; x < area.maxX(); x += 7) click({x, y});
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(amount->isEditing());

    amount->setText("");
    // Every key whose text matches is clicked. The expected "12.5" holds only if the key with
    // empty text removes the last character: 1, 12, 1, 12, 12., 12.5.
    for (const char* text : {"1", "2", "", "2", ".", "5"})
        for (const auto& key : keyboard.keys())
            if (key.text == text) click(key.frame.center());
    EXPECT_EQ(amount->text(), "12.5");
    EXPECT_EQ(fired, 0);
}

TEST_F(DesktopInputTest, EscapeGoesBackWhereTheScreenHasAWayBack) {
    auto navigation = std::make_shared<QVNavigationController>(std::make_shared<QVBaseViewController>());
    window->setRootViewController(navigation);
    open();
    // The depth is the number of controllers on the navigation stack.
    const auto depth = [&] { return ui::ControllerDriver::navigationStack(*navigation).size(); };

    key(Qt::Key_Escape); // the root has no way back
    EXPECT_EQ(depth(), 1u);

    navigation->pushViewController(std::make_shared<QVBaseViewController>(), false);
    ASSERT_EQ(depth(), 2u);
    auto alert = std::make_shared<ui::AlertView>(std::string("提示"), std::nullopt,
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, std::string("确定"));
    alert->show();
    key(Qt::Key_Escape); // the alert keeps it
    EXPECT_EQ(depth(), 2u);
    // The alert is dismissed without animation, so the next Escape finds no alert.
    alert->dismissWithClickedButtonIndex(0, false);

    key(Qt::Key_Escape);
    // The pop may animate, so the Qt loop runs until the stack is back to one.
    EXPECT_TRUE(runQtUntil([&] { return depth() == 1; }));
}

TEST_F(DesktopInputTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    auto outer = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 375, 667});
    outer->setContentSize({375, 2000});
    auto inner = std::make_shared<ui::ScrollView>(ui::Rect{0, 100, 375, 200});
    // The inner frame is 200 high, so 300 of content leaves 100 points of scroll.
    inner->setContentSize({375, 300}); // 100 points to scroll
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 10, 200, 30});
    label->setText("项目");
    inner->addSubview(label);
    outer->addSubview(inner);
    window->addSubview(outer);
    open();

    // With the outer offset at 0, the label spans y 110–140 on screen, so (100, 130) lies over it.
    wheel({100, 130}, -1); // over the inner view's label: the inner view scrolls
    EXPECT_EQ(inner->contentOffset().y, 48);
    EXPECT_EQ(outer->contentOffset().y, 0);
    // Five notches would make 240 points, but the offset is clamped at the content's end, 100.
    wheel({100, 130}, -5); // held to its end
    EXPECT_EQ(inner->contentOffset().y, 100);
    EXPECT_EQ(outer->contentOffset().y, 0);
    wheel({100, 130}, -1); // at its end, the outer view takes the wheel
    EXPECT_EQ(outer->contentOffset().y, 48);
    // At an outer offset of 48, the inner view spans y 52–252 on screen, so y 500 reaches only the
    // outer view. Two notches (96) clamp it at 0, and the inner view keeps its 100.
    wheel({100, 500}, 2); // back up, held to the top
    EXPECT_EQ(outer->contentOffset().y, 0);
    EXPECT_EQ(inner->contentOffset().y, 100);
}

// One column of the funds-flow kinds.
class Kinds : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::vector<std::string> titles{"全部", "充值", "提现", "投资", "回款"};
    std::size_t numberOfComponents(ui::PickerView&) override { return 1; }
    std::size_t numberOfRows(ui::PickerView&, std::size_t) override { return titles.size(); }
    std::optional<std::string> titleForRow(ui::PickerView&, std::size_t row, std::size_t) override { return titles[row]; }
    // Rows are 44 points high, which fixes the row band and the drag distances in the picker test.
    std::optional<double> rowHeight(ui::PickerView&, std::size_t) override { return 44; }
};

TEST_F(DesktopInputTest, MouseAndArrowKeysTurnThePicker) {
    auto kinds = std::make_shared<Kinds>();
    auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, 400, 375, 216});
    picker->setDataSource(kinds);
    picker->setDelegate(kinds);
    window->addSubview(picker);
    open();
    // The chosen row lies from 486 to 530.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::int64_t row;
    };
    // Each step starts from the row the previous one left. The drag covers 88 points, two rows: 1
    // becomes 3. A click at 470 lies just above the band at 486: 2. The fine angles add up: -80 is
    // short of a notch and stays at 0; another -100 makes -180, which crosses one notch to 1 with
    // 60 left over; -60 more makes -240, two notches, so 2. The Up key behind an alert changes
    // nothing.
    const std::vector<Step> steps{
        {"a notch of the wheel down the list", [&] { wheel({180, 500}, -1); }, 1},
        {"a drag up by two rows", [&] {
             QTest::mousePress(desktop.get(), Qt::LeftButton, {}, QPoint(180, 560));
             QTest::mouseMove(desktop.get(), QPoint(180, 530));
             QTest::mouseMove(desktop.get(), QPoint(180, 472));
             QTest::mouseRelease(desktop.get(), Qt::LeftButton, {}, QPoint(180, 472));
         }, 3},
        {"a click on the row above", [&] { QTest::mouseClick(desktop.get(), Qt::LeftButton, {}, QPoint(180, 470)); }, 2},
        {"the down key", [&] { key(Qt::Key_Down); }, 3},
        {"the up key twice", [&] { key(Qt::Key_Up); key(Qt::Key_Up); }, 1},
        {"a notch of the wheel up the list", [&] { wheel({180, 500}, 1); }, 0},
        {"two thirds of a notch down", [&] { wheelAngle({180, 500}, -40); wheelAngle({180, 500}, -40); }, 0},
        {"the last third and a half", [&] { wheelAngle({180, 500}, -100); }, 1},
        {"the other half", [&] { wheelAngle({180, 500}, -60); }, 2},
        {"two notches at once", [&] { wheel({180, 500}, -2); }, 4},
        {"the up key behind an alert", [&] {
             auto alert = std::make_shared<ui::AlertView>(std::string("提示"), std::nullopt,
                                                          std::weak_ptr<ui::AlertViewDelegate>{}, std::string("确定"));
             alert->show();
             key(Qt::Key_Up);
             alert->dismissWithClickedButtonIndex(0, false);
         }, 4},
    };
    for (const Step& step : steps) {
        // Names the failing step in the test output.
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(picker->selectedRow(0), step.row);
    }
}

// The life cycle that the delegate hears, in order.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    // Each callback appends its name, so `calls` shows the order the delegate heard them in.
    void willResignActive(ui::Application&) override { calls.push_back("resign"); }
    void didEnterBackground(ui::Application&) override { calls.push_back("background"); }
    void willEnterForeground(ui::Application&) override { calls.push_back("foreground"); }
    void didBecomeActive(ui::Application&) override { calls.push_back("active"); }
    std::vector<std::string> calls;
};

TEST_F(DesktopInputTest, FocusAndMinimisingDriveTheLifeCycle) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto& application = ui::Application::shared();
    application.setDelegate(delegate);
    // Launching brings the application to active before the steps begin; the calls it makes are
    // cleared.
    application.launch();
    delegate->calls.clear();
    struct Step {
        bool minimized, focused;
        std::vector<std::string> calls;
    };
    // Each row is applied to the state the previous row left, so the order matters. A jump such as
    // active to minimised yields both callbacks in between.
    const std::vector<Step> steps{
        {false, true, {}},                          // already active
        {false, false, {"resign"}},                 // another window took the focus
        {true, false, {"background"}},              // then minimised
        {false, false, {"foreground"}},             // shown again, not yet focused
        {false, true, {"active"}},                  // focused
        {true, false, {"resign", "background"}},    // minimised at once
        {false, true, {"foreground", "active"}},    // restored and focused
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        delegate->calls.clear();
        AppLifeCycle::follow(steps[i].minimized, steps[i].focused);
        EXPECT_EQ(delegate->calls, steps[i].calls);
    }

    // The window's own minimising.
    open();
    delegate->calls.clear();
    // Minimising the window itself, without calling follow, reaches the application's state.
    desktop->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(application.state(), ui::ApplicationState::background);
}

class GestureRecorder : public IGestureInputResultDelegate {
public:
    // One entry is kept per finished gesture, holding the tags in the order they were crossed.
    void onGestureInputResult(const std::vector<std::int64_t>& tags) override { results.push_back(tags); }
    std::vector<std::vector<std::int64_t>> results;
};

TEST_F(DesktopInputTest, DragOnThePatternGridReadsAsItsCode) {
    auto grid = std::make_shared<QVGestureView>();
    auto recorder = std::make_shared<GestureRecorder>();
    grid->setDelegate(recorder);
    window->addSubview(grid);
    open();
    // The tiles need their frames laid out before `centre` reads them.
    window->layoutIfNeeded();
    const auto centre = [&](std::int64_t tag) {
        // Tags start at 1, and tile i holds tag i + 1.
        const auto& tile = grid->tiles()[static_cast<std::size_t>(tag - 1)];
        const ui::Rect f = tile->frame();
        const ui::Point p = ui::InputDriver::toScreen(*grid, {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2});
        return QPoint(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // An L from the top left: down the left column, then along the bottom row.
    QTest::mousePress(desktop.get(), Qt::LeftButton, {}, centre(1));
    for (std::int64_t tag : {4, 7, 8, 9}) {
        // `from` is the tag before this one on the path: 1 before 4, 4 before 7, and tag - 1 for 8
        // and 9.
        const QPoint from = centre(tag == 4 ? 1 : tag == 7 ? 4 : tag - 1), to = centre(tag);
        // Four moves per leg take the pointer through the points between tile centres instead of
        // jumping.
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(desktop.get(), from + (to - from) * step / 4);
    }
    QTest::mouseRelease(desktop.get(), Qt::LeftButton, {}, centre(9));
    // The release ends the gesture, and the delegate hears it exactly once.
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_EQ(recorder->results[0], (std::vector<std::int64_t>{1, 4, 7, 8, 9}));
}

} // namespace
} // namespace desktop::testing
