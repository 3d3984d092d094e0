#include "UiTest.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

#include <string>
#include <vector>

namespace ui {
namespace {

using testing::UiTest;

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
        calls.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" +
                        replacement + "'");
        (void)field;
        return refused.empty() || replacement != refused;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return true;
    }
};

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        field = std::make_shared<TextField>(Rect{20, 100, 200, 30});
        other = std::make_shared<TextField>(Rect{20, 200, 200, 30});
        window->addSubview(field);
        window->addSubview(other);
        field->setDelegate(delegate);
        field->addAction(controlEventEditingChanged, [this](Control&) { changes.push_back(field->text()); });
        auto observer = keyboardObserver;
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
    field->setText("from code");
    EXPECT_TRUE(changes.empty());

    ASSERT_TRUE(InputDriver::typeText(*field, "ab"));
    EXPECT_EQ(field->text(), "from codeab");
    EXPECT_EQ(changes, (std::vector<std::string>{"from codea", "from codeab"}));

    field->setText("");
    EXPECT_EQ(changes.size(), 2u);
    ASSERT_TRUE(InputDriver::typeText(*field, "x"));
    ASSERT_TRUE(InputDriver::clearText(*field));
    EXPECT_EQ(changes, (std::vector<std::string>{"from codea", "from codeab", "x", ""}));
}

TEST_F(TextFieldTest, TheDelegateSeesEachEditInUtf16UnitsAndCanRefuseIt) {
    delegate->refused = "b";
    InputDriver::typeText(*field, "一a😀b");
    EXPECT_EQ(field->text(), "一a😀");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should begin", "did begin", "change 0+0 '一'",
                                                         "change 1+0 'a'", "change 2+0 '😀'", "change 4+0 'b'"}));
    delegate->calls.clear();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "一a");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 2+2 ''"}));
}

TEST_F(TextFieldTest, SwitchingSecureEntryKeepsTheText) {
    InputDriver::typeText(*field, "secret1");
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->text(), "secret1");
    EXPECT_EQ(field->displayedText(), "•••••••");
    InputDriver::typeText(*field, "2");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->displayedText(), "secret12");
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, KeyboardNoticesFollowTheFirstResponderButNotAMoveBetweenFields) {
    InputDriver::tap(*field);
    InputDriver::tap(*other);
    EXPECT_TRUE(other->isFirstResponder());
    window->endEditing(true);
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_EQ(notices, (std::vector<std::string>{Keyboard::willShowNotification, Keyboard::willHideNotification}));
    EXPECT_EQ(endFrames, (std::vector<Rect>{{0, 667 - 216, 375, 216}, {0, 667, 375, 216}}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should begin", "did begin", "did end"}));
}

TEST_F(TextFieldTest, ARefusingDelegateKeepsTheKeyboardAway) {
    delegate->allowBegin = false;
    EXPECT_FALSE(InputDriver::typeText(*field, "a"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(notices.empty());
}

TEST_F(TextFieldTest, LeavingTheWindowEndsEditing) {
    InputDriver::tap(*field);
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
    const Case cases[] = {{ClearButtonMode::never, true, false},        {ClearButtonMode::whileEditing, true, true},
                          {ClearButtonMode::whileEditing, false, false}, {ClearButtonMode::unlessEditing, false, true},
                          {ClearButtonMode::unlessEditing, true, false}, {ClearButtonMode::always, false, true}};
    field->setText("abc");
    for (const Case& c : cases) {
        field->setClearButtonMode(c.mode);
        if (c.editing) field->becomeFirstResponder();
        else field->resignFirstResponder();
        EXPECT_EQ(field->isClearButtonShown(), c.shown) << static_cast<int>(c.mode) << c.editing;
    }

    field->setClearButtonMode(ClearButtonMode::whileEditing);
    field->becomeFirstResponder();
    EXPECT_TRUE(InputDriver::tapClearButton(*field));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    EXPECT_FALSE(field->isClearButtonShown()) << "nothing left to clear";
}

TEST_F(TextFieldTest, ReturnAsksTheDelegate) {
    InputDriver::tap(*field);
    EXPECT_TRUE(InputDriver::pressReturn(*field));
    EXPECT_EQ(delegate->calls.back(), "return");
}

TEST_F(TextFieldTest, TheEditMenuOffersWhatTheFieldAllows) {
    EXPECT_TRUE(InputDriver::editMenu(*field).empty());
    InputDriver::typeText(*field, "abc");
    EXPECT_EQ(InputDriver::editMenu(*field), (std::vector<std::string>{"cut", "copy", "paste", "select", "selectAll"}));
    field->setSecureTextEntry(true);
    EXPECT_EQ(InputDriver::editMenu(*field), (std::vector<std::string>{"paste", "select", "selectAll"}));

    class NoMenu : public TextField {
    public:
        using TextField::TextField;
        bool canPerformAction(EditAction) const override { return false; }
    };
    auto quiet = std::make_shared<NoMenu>(Rect{0, 300, 100, 30});
    window->addSubview(quiet);
    InputDriver::typeText(*quiet, "abc");
    EXPECT_TRUE(InputDriver::editMenu(*quiet).empty());
}

TEST_F(TextFieldTest, ADisabledFieldTakesNoTyping) {
    field->setEnabled(false);
    EXPECT_FALSE(InputDriver::typeText(*field, "a"));
    EXPECT_EQ(field->text(), "");
}

} // namespace
} // namespace ui
