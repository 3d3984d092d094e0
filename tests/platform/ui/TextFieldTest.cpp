/*
 * Checks the text field's editing behaviour through a scripted delegate, an editing-changed action
 * and keyboard notifications that the fixture records: typing and deleting in UTF-16 units on
 * whole characters, the delegate's power to refuse a beginning or an edit, secure entry, the clear
 * button, the edit menu, pre-edits from an input method, the pasteboard, taps that place the
 * cursor, and the drawing calls for each state. The fixture puts two fields in the window and
 * attaches the delegate and the recorder only to the first, so the second's edits leave no trace
 * there. Some cases also check the reasons InputDriver gives when typing fails.
 */
#include "UiTest.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/TextField.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;
using ::testing::HasSubstr;

// Records each callback as a line of text in call order, so tests compare whole call sequences;
// allowBegin decides whether editing may start, and refused names one replacement string to turn
// down.
class ScriptedDelegate : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowBegin = true;
    std::string refused; // a replacement that the delegate refuses
    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("should begin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("did begin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("did end"); }
    bool shouldChangeCharacters(TextField& field, TextRange range, const std::string& replacement) override {
        // A line looks like "change 4+0 'b'": location and length of the replaced range in UTF-16
        // units, then the replacement.
        calls.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" +
                        replacement + "'");
        (void)field;
        // An empty refused accepts every edit; otherwise only a replacement equal to it is turned
        // down, so "ab" would pass where "b" does not.
        return refused.empty() || replacement != refused;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return true;
    }
};

// A field whose edit menu offers nothing, as the app's password fields.
class NoMenu : public TextField {
public:
    using TextField::TextField;
    // Answers false for every action, which empties the edit menu and makes paste fail.
    bool canPerformAction(EditAction) const override { return false; }
};

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The second field lies below the first; tests move focus to it to see the keyboard stay
        // up between fields.
        field = std::make_shared<TextField>(Rect{20, 100, 200, 30});
        other = std::make_shared<TextField>(Rect{20, 200, 200, 30});
        window->addSubview(field);
        window->addSubview(other);
        field->setDelegate(delegate);
        // Appends the text after each edit that fires editing-changed, so the vector tells which
        // steps counted as user edits.
        field->addAction(controlEventEditingChanged, [this](Control&) { changes.push_back(field->text()); });
        auto observer = keyboardObserver;
        // Both keyboard notifications register under the same token and append the notice's name
        // and its end frame, in arrival order.
        for (const char* name : {Keyboard::willShowNotification, Keyboard::willHideNotification})
            base::NotificationCenter::defaultCenter().addObserver(observer, name, [this](const base::Notification& n) {
                notices.push_back(n.name);
                endFrames.push_back(Keyboard::frameFrom(n, Keyboard::frameEndKey));
            });
    }

    std::shared_ptr<TextField> field;
    std::shared_ptr<TextField> other;
    std::shared_ptr<ScriptedDelegate> delegate = std::make_shared<ScriptedDelegate>();
    std::shared_ptr<int> keyboardObserver = std::make_shared<int>();
    std::vector<std::string> changes;
    std::vector<std::string> notices;
    std::vector<Rect> endFrames;
};

TEST_F(TextFieldTest, EditingChangedFiresOnTypingButNotOnCode) {
    // Text set from code fires no editing-changed.
    field->setText("from code");
    EXPECT_TRUE(changes.empty());

    ASSERT_TRUE(InputDriver::typeText(*field, "ab"));
    EXPECT_EQ(field->text(), "from codeab");
    // Typing goes one character at a time, so "ab" fires once per character with the text at that
    // moment.
    EXPECT_EQ(changes, (std::vector<std::string>{"from codea", "from codeab"}));

    field->setText("");
    EXPECT_EQ(changes.size(), 2u);
    ASSERT_TRUE(InputDriver::typeText(*field, "x"));
    ASSERT_TRUE(InputDriver::clearText(*field));
    // Clearing counts as one edit with the empty text, unlike the setText just before it.
    EXPECT_EQ(changes, (std::vector<std::string>{"from codea", "from codeab", "x", ""}));
}

TEST_F(TextFieldTest, TheDelegateSeesEachEditInUtf16UnitsAndCanRefuseIt) {
    delegate->refused = "b";
    // 一 and a take one UTF-16 unit each and 😀 takes two, so b is offered at 4; refusing it leaves
    // the text without it.
    InputDriver::typeText(*field, "一a😀b");
    EXPECT_EQ(field->text(), "一a😀");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should begin", "did begin", "change 0+0 '一'",
                                                         "change 1+0 'a'", "change 2+0 '😀'", "change 4+0 'b'"}));
    delegate->calls.clear();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "一a");
    // Backspace after the emoji removes both of its units in one edit.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 2+2 ''"}));
}

TEST_F(TextFieldTest, SwitchingSecureEntryKeepsTheText) {
    InputDriver::typeText(*field, "secret1");
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->text(), "secret1");
    // One dot per character of "secret1"; the stored text is unchanged.
    EXPECT_EQ(field->displayedText(), "•••••••");
    InputDriver::typeText(*field, "2");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->displayedText(), "secret12");
    // Switching the mode while editing does not end editing.
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, KeyboardNoticesFollowTheFirstResponderButNotAMoveBetweenFields) {
    InputDriver::tap(*field);
    // Focus moves straight to the other field, which must not send a hide and another show in
    // between.
    InputDriver::tap(*other);
    EXPECT_TRUE(other->isFirstResponder());
    window->endEditing(true);
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_EQ(notices, (std::vector<std::string>{Keyboard::willShowNotification, Keyboard::willHideNotification}));
    // A 216-point keyboard on a 375 by 667 screen: shown it starts at 451, hidden it sits just
    // below the bottom edge.
    EXPECT_EQ(endFrames, (std::vector<Rect>{{0, 667 - 216, 375, 216}, {0, 667, 375, 216}}));
    // Only the first field has the scripted delegate, so its "did end" comes from the move to the
    // other field.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should begin", "did begin", "did end"}));
}

TEST_F(TextFieldTest, ARefusingDelegateKeepsTheKeyboardAway) {
    delegate->allowBegin = false;
    // With beginning refused, typing fails before any text goes in and no keyboard notice is sent.
    EXPECT_FALSE(InputDriver::typeText(*field, "a"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(notices.empty());
}

TEST_F(TextFieldTest, LeavingTheWindowEndsEditing) {
    InputDriver::tap(*field);
    // Removing the field from the window resigns it and hides the shared keyboard.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextFieldTest, TheClearButtonShowsByItsModeAndClearsAsAnEdit) {
    struct Case {
        ClearButtonMode mode;
        bool editing;
        bool shown;
    };
    // Each case gives a mode, whether the field is editing, and whether the button must show; the
    // text is non-empty throughout.
    const Case cases[] = {{ClearButtonMode::never, true, false},        {ClearButtonMode::whileEditing, true, true},
                          {ClearButtonMode::whileEditing, false, false}, {ClearButtonMode::unlessEditing, false, true},
                          {ClearButtonMode::unlessEditing, true, false}, {ClearButtonMode::always, false, true}};
    field->setText("abc");
    for (const Case& c : cases) {
        field->setClearButtonMode(c.mode);
        if (c.editing) field->becomeFirstResponder();
        else field->resignFirstResponder();
        // The mode is streamed as its number with the editing flag to tell failing cases apart.
        EXPECT_EQ(field->isClearButtonShown(), c.shown) << static_cast<int>(c.mode) << c.editing;
    }

    field->setClearButtonMode(ClearButtonMode::whileEditing);
    field->becomeFirstResponder();
    // The clear button's edit fires editing-changed once with the empty text.
    EXPECT_TRUE(InputDriver::tapClearButton(*field));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    EXPECT_FALSE(field->isClearButtonShown()) << "nothing left to clear";

    InputDriver::typeText(*field, "ab");
    // A tap at the centre of the button's rect goes through the field's own hit testing and clears
    // as well.
    InputDriver::tapAt(*field, field->clearButtonRect().center());
    EXPECT_EQ(field->text(), "") << "a tap on the button's place clears too";
}

TEST_F(TextFieldTest, ReturnAsksTheDelegate) {
    InputDriver::tap(*field);
    EXPECT_TRUE(InputDriver::pressReturn(*field));
    EXPECT_EQ(delegate->calls.back(), "return");
}

TEST_F(TextFieldTest, TheEditMenuOffersWhatTheFieldAllows) {
    // An empty field offers nothing to act on.
    EXPECT_TRUE(InputDriver::editMenu(*field).empty());
    InputDriver::typeText(*field, "abc");
    EXPECT_EQ(InputDriver::editMenu(*field), (std::vector<std::string>{"cut", "copy", "paste", "select", "selectAll"}));
    field->setSecureTextEntry(true);
    // Secure entry drops cut and copy but keeps paste and selection.
    EXPECT_EQ(InputDriver::editMenu(*field), (std::vector<std::string>{"paste", "select", "selectAll"}));

    auto quiet = std::make_shared<NoMenu>(Rect{0, 300, 100, 30});
    window->addSubview(quiet);
    // The text goes in, yet the override still empties the menu.
    InputDriver::typeText(*quiet, "abc");
    EXPECT_TRUE(InputDriver::editMenu(*quiet).empty());
}

// Each step is what the front end feeds on a key: the text, the selection
// and the delegate's calls come out in UTF-16 units, on whole characters.
TEST_F(TextFieldTest, TheCursorMovesAndDeletesByWholeCharacters) {
    struct Case {
        const char* name;
        std::function<void(TextField&)> keys;
        std::string text;
        TextRange selection;
        std::vector<std::string> changes; // what the delegate was asked, after the typing
    };
    // Each case starts from "中文😀ab", six UTF-16 units with the cursor at 6: 中 0, 文 1, 😀 2 and 3, a
    // 4, b 5.
    const Case cases[] = {
        {"typing at the end", [](TextField&) {}, "中文😀ab", {6, 0}, {}},
        {"left twice, then typing", [](TextField& f) { f.moveCursor(-2); f.insertText("元"); }, "中文😀元ab", {5, 0},
         {"change 4+0 '元'"}},
        {"backspace takes the whole emoji", [](TextField& f) { f.moveCursor(-2); f.deleteBackward(); }, "中文ab",
         {2, 0}, {"change 2+2 ''"}},
        {"delete takes the next character", [](TextField& f) { f.moveCursorToStart(); f.deleteForward(); },
         "文😀ab", {0, 0}, {"change 0+1 ''"}},
        {"nothing before the start", [](TextField& f) { f.moveCursorToStart(); f.deleteBackward(); f.moveCursor(-3); },
         "中文😀ab", {0, 0}, {}},
        {"nothing after the end", [](TextField& f) { f.deleteForward(); f.moveCursor(4); }, "中文😀ab", {6, 0}, {}},
        {"a position inside the emoji falls before it", [](TextField& f) { f.setSelectedRange({3, 0}); },
         "中文😀ab", {2, 0}, {}},
        {"a selection ending inside it takes all of it", [](TextField& f) { f.setSelectedRange({1, 2}); },
         "中文😀ab", {1, 3}, {}},
        {"shift-left twice selects, left collapses", [](TextField& f) {
             // Selects from 6 back to 4 ("ab"), then one more step takes the whole emoji to 2; the
             // plain move left then collapses to the start of the selection at 2.
             f.moveCursor(-2, true);
             f.moveCursor(-1, true);
             EXPECT_EQ(f.selectedText(), "😀ab");
             f.moveCursor(-1);
         }, "中文😀ab", {2, 0}, {}},
        {"an accent moves with its letter", [](TextField& f) {
             // e with a combining accent is two units and one character, so one step right from 0
             // goes to 2.
             f.setText("e\u0301x");
             f.moveCursorToStart();
             f.moveCursor(1);
         }, "e\u0301x", {2, 0}, {}},
        {"positions far off are clamped", [](TextField& f) { f.setSelectedRange({40, 9}); }, "中文😀ab", {6, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText("");
        ASSERT_TRUE(InputDriver::typeText(*field, "中文😀ab"));
        delegate->calls.clear();
        changes.clear();
        c.keys(*field);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->selectedRange(), c.selection);
        EXPECT_EQ(delegate->calls, c.changes);
        // The count of editing-changed calls must equal the count of delegate edits, so moves fire
        // neither.
        EXPECT_EQ(changes.size(), c.changes.size()) << "editing-changed follows the edits, not the moves";
    }
}

TEST_F(TextFieldTest, TypingReplacesTheSelection) {
    InputDriver::typeText(*field, "账户余额100元");
    // 账户余额 takes units 0 to 3, so {4, 3} is "100".
    field->setSelectedRange({4, 3});
    EXPECT_EQ(field->selectedText(), "100");
    changes.clear();
    InputDriver::typeText(*field, "25");
    EXPECT_EQ(field->text(), "账户余额25元");
    EXPECT_EQ(field->selectedRange(), (TextRange{6, 0}));
    // The first typed character replaces the whole selection, the second goes in after it.
    EXPECT_EQ(changes, (std::vector<std::string>{"账户余额2元", "账户余额25元"}));

    field->selectAll();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "");

    // Code sets the text: the cursor goes to its end, and nothing is an edit.
    changes.clear();
    field->setText("一二三");
    // Three characters of one unit each put the cursor at 3.
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(TextFieldTest, APreEditIsShownButEntersTheTextOnlyWhenCommitted) {
    InputDriver::typeText(*field, "借");
    delegate->calls.clear();
    changes.clear();

    // Typing "kuan" with a Chinese input method, then choosing 款.
    for (std::string preedit : {"k", "ku", "kua", "kuan"}) ASSERT_TRUE(field->setMarkedText(preedit, preedit.size()));
    EXPECT_EQ(field->markedText(), "kuan");
    EXPECT_EQ(field->text(), "借");
    EXPECT_TRUE(changes.empty());
    // Pre-edits change neither the text, nor editing-changed, nor the delegate.
    EXPECT_TRUE(delegate->calls.empty()) << "a pre-edit asks nothing";
    field->insertText("款");
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(field->text(), "借款");
    EXPECT_EQ(changes, (std::vector<std::string>{"借款"}));
    // Committing asks the delegate once, at the cursor after 借, and fires one editing-changed.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 1+0 '款'"}));

    // Cancelled (escape), the pre-edit leaves nothing behind.
    field->setMarkedText("ren", 3);
    // Cancelling drops the pre-edit without an edit.
    field->cancelMarkedText();
    EXPECT_EQ(field->text(), "借款");
    EXPECT_EQ(changes.size(), 1u);

    // Committed as it stands, it replaces the selection.
    field->selectAll();
    field->setMarkedText("hi", 2);
    // Committing the pre-edit as it stands replaces the selected 借款 in one edit, the second in
    // changes.
    EXPECT_TRUE(field->unmarkText());
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(changes.size(), 2u);

    // Backspace while composing edits the pre-edit; leaving the field
    // commits it; a secure field takes none.
    field->setMarkedText("zh", 2);
    // Backspace while composing shortens the pre-edit and leaves the text alone.
    field->deleteBackward();
    EXPECT_EQ(field->markedText(), "z");
    EXPECT_EQ(field->text(), "hi");
    // Resigning commits the pending pre-edit at the cursor.
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "hiz") << "leaving the field keeps what was being composed";
    field->becomeFirstResponder();
    field->setMarkedText("mi", 2);
    // Turning on secure entry drops the pending pre-edit, and later pre-edits are rejected.
    field->setSecureTextEntry(true);
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_FALSE(field->setMarkedText("mi", 2));
}

TEST_F(TextFieldTest, CutCopyAndPasteGoThroughThePasteboardAsEdits) {
    InputDriver::typeText(*field, "卡号 6222");
    // 卡号 and the space take units 0 to 2, so {3, 4} is "6222".
    field->setSelectedRange({3, 4});
    ASSERT_TRUE(field->copy());
    EXPECT_EQ(Pasteboard::general().string(), "6222");
    ASSERT_TRUE(field->cut());
    EXPECT_EQ(field->text(), "卡号 ");
    changes.clear();

    // A line break in what is pasted becomes a space: the field has one line.
    ASSERT_TRUE(InputDriver::paste(*field, "6222 0200\r\n1234"));
    EXPECT_EQ(field->text(), "卡号 6222 0200 1234");
    EXPECT_EQ(changes, (std::vector<std::string>{"卡号 6222 0200 1234"}));

    // A refusing delegate, a secure field's copy, a field whose menu offers
    // nothing: the text stays as it is.
    delegate->refused = "x";
    EXPECT_FALSE(InputDriver::paste(*field, "x"));
    // lastFailure carries the reason the paste failed.
    EXPECT_THAT(InputDriver::lastFailure(), HasSubstr("refused"));
    field->setSecureTextEntry(true);
    field->selectAll();
    EXPECT_FALSE(field->copy());
    // The pasteboard still holds the "x" left by the refused paste, so the secure field's copy
    // wrote nothing.
    EXPECT_EQ(Pasteboard::general().string(), "x");

    auto quiet = std::make_shared<NoMenu>(Rect{0, 300, 100, 30});
    window->addSubview(quiet);
    // Fails both through the driver and by direct call, since the override refuses paste.
    EXPECT_FALSE(InputDriver::paste(*quiet, "123"));
    EXPECT_FALSE(quiet->paste());
    EXPECT_EQ(quiet->text(), "");
}

TEST_F(TextFieldTest, ATapWhileEditingPutsTheCursorWhereItLands) {
    InputDriver::typeText(*field, "abcdef");
    EXPECT_EQ(field->selectedRange(), (TextRange{6, 0})) << "the first tap leaves the cursor at the end";
    // 17-point letters are 9.52 points wide: 30 is nearest the end of "abc".
    InputDriver::tapAt(*field, {30, 15});
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    InputDriver::typeText(*field, "X");
    EXPECT_EQ(field->text(), "abcXdef");

    field->setMarkedText("zh", 2);
    // The tap first commits "zh" at the cursor, after the X, then puts the cursor at 0.
    InputDriver::tapAt(*field, {1, 15});
    EXPECT_EQ(field->text(), "abcXzhdef") << "a tap commits the pre-edit first";
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 0}));
}

// The drawing calls that show something, with their numbers.
std::vector<std::string> shownOps(const Drawing& ops) {
    std::vector<std::string> out;
    for (const CanvasOp& op : ops) {
        std::string line;
        switch (op.kind) {
        case CanvasOp::Kind::text: line = "text '" + op.text + "'"; break;
        case CanvasOp::Kind::fillRect: line = "fillRect"; break;
        case CanvasOp::Kind::ellipse: line = "ellipse"; break;
        case CanvasOp::Kind::moveTo: line = "moveTo"; break;
        case CanvasOp::Kind::lineTo: line = "lineTo"; break;
        case CanvasOp::Kind::fillPath: line = "fillPath"; break;
        case CanvasOp::Kind::strokePath: line = "strokePath"; break;
        default: continue;
        }
        for (double v : op.args) {
            char number[32];
            std::snprintf(number, sizeof number, " %g", v);
            line += number;
        }
        out.push_back(line);
    }
    return out;
}

// A 200 x 30 field with the 17-point font: lines are 21 high, 4.5 from the
// top; letters 9.52 wide, Chinese characters and dots 17.
TEST_F(TextFieldTest, TheFieldDrawsWhatItsStateShows) {
    using Ops = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(TextField&)> setUp;
        Ops ops;
    };
    const std::string longText = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    // Each case starts from a fresh 200 by 30 field with the same placeholder and lists the ops it
    // must record in order.
    const Case cases[] = {
        {"the placeholder", [](TextField&) {}, {"text '请输入手机号' 0 0 200 30"}},
        {"the placeholder and the caret", [](TextField& f) { f.becomeFirstResponder(); },
         {"text '请输入手机号' 0 0 200 30", "fillRect 0 4.5 2 21"}},
        {"a centred empty field's caret in the middle", [](TextField& f) {
             f.setTextAlignment(TextAlignment::center);
             f.becomeFirstResponder();
         }, {"text '请输入手机号' 0 0 200 30", "fillRect 100 4.5 2 21"}},
        {"a right-aligned caret inside the field", [](TextField& f) {
             f.setTextAlignment(TextAlignment::right);
             InputDriver::typeText(f, "abc");
         }, {"text 'abc' 171 4.5 29 21", "fillRect 198 4.5 2 21"}},
        {"the text and the caret after it", [](TextField& f) { InputDriver::typeText(f, "abc"); },
         {"text 'abc' 0 4.5 29 21", "fillRect 29 4.5 2 21"}},
        {"dots for a secure text", [](TextField& f) { f.setText("ab1"); f.setSecureTextEntry(true); },
         {"text '•••' 0 4.5 51 21"}},
        {"a selection behind the text, without caret", [](TextField& f) {
             InputDriver::typeText(f, "abcdef");
             f.setSelectedRange({1, 2});
         }, {"fillRect 10 4.5 19 21", "text 'abcdef' 0 4.5 58 21"}},
        {"a pre-edit underlined, with the caret in it", [](TextField& f) {
             InputDriver::typeText(f, "借");
             f.setMarkedText("kuan", 2);
         }, {"text '借kuan' 0 4.5 56 21", "moveTo 17 24.5", "lineTo 56 24.5", "strokePath", "fillRect 37 4.5 2 21"}},
        {"the clear button beside a shorter text area", [](TextField& f) {
             f.setText("abc");
             f.setClearButtonMode(ClearButtonMode::always);
         }, {"text 'abc' 0 4.5 29 21", "ellipse 175 5.5 19 19", "fillPath", "moveTo 181.08 11.58", "lineTo 187.92 18.42",
             "moveTo 187.92 11.58", "lineTo 181.08 18.42", "strokePath"}},
        {"centred text", [](TextField& f) { f.setText("abc"); f.setTextAlignment(TextAlignment::center); },
         {"text 'abc' 85.5 4.5 29 21"}},
        {"a long text scrolled to keep the caret in view", [&](TextField& f) { InputDriver::typeText(f, longText); },
         {"text '" + longText + "' -312 4.5 510 21", "fillRect 198 4.5 2 21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field per case, removed afterwards, so no state passes to the next case.
        auto drawn = std::make_shared<TextField>(Rect{0, 300, 200, 30});
        window->addSubview(drawn);
        drawn->setPlaceholder("请输入手机号");
        c.setUp(*drawn);
        RecordingCanvas canvas;
        drawn->draw(canvas, drawn->bounds());
        EXPECT_EQ(shownOps(canvas.ops()), c.ops);
        drawn->removeFromSuperview();
    }
}

TEST_F(TextFieldTest, ADisabledFieldTakesNoTyping) {
    field->setEnabled(false);
    EXPECT_FALSE(InputDriver::typeText(*field, "a"));
    EXPECT_EQ(field->text(), "");
    // The failure reason names the disabled state.
    EXPECT_THAT(InputDriver::lastFailure(), HasSubstr("disabled"));
}

// A screen's view reaches under a translucent bar: a field laid out at its
// top is covered, and typing into it says so instead of failing silently.
TEST_F(TextFieldTest, TypingIntoAFieldUnderATranslucentBarFailsAndSaysWhy) {
    auto screen = std::make_shared<ViewController>();
    // x 240 keeps it clear of the fixture's fields, which end at 220.
    auto covered = std::make_shared<TextField>(Rect{240, 30, 100, 30}); // beside the fixture's fields
    screen->view()->addSubview(covered);
    window->setRootViewController(std::make_shared<NavigationController>(screen));
    window->layoutIfNeeded();

    EXPECT_FALSE(InputDriver::typeText(*covered, "a"));
    EXPECT_EQ(covered->text(), "");
    EXPECT_THAT(InputDriver::lastFailure(), HasSubstr("under a translucent navigation bar"));

    // With an opaque bar the screen's view starts below it, taking the field out from under the
    // bar.
    screen->navigationController()->navigationBar()->setTranslucent(false); // the view now starts below the bar
    window->layoutIfNeeded();
    EXPECT_TRUE(InputDriver::typeText(*covered, "a"));
    // A successful typing clears the last failure reason.
    EXPECT_EQ(InputDriver::lastFailure(), "");
}

} // namespace
} // namespace ui
