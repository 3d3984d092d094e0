/*
 * Tests of the text field's validation methods. Each method returns true when the text is wrong,
 * and only then shows its own hint as a toast. Other tests cover which check closes the keyboard
 * and the missing edit menu. The fixture places one field on a shown screen before every test.
 */
#include "shell/access/QVTextField.h"

#include "platform/base/StringTable.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/screens/ScreenTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The field is added to a shown screen and settled, so it can become first responder and receive
// typed text.
class QVTextFieldTest : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto screen = show(std::make_shared<ui::ViewController>());
        field = std::make_shared<QVTextField>(ui::Rect{20, 100, 280, 40});
        screen->view()->addSubview(field);
        settle();
    }

    std::shared_ptr<QVTextField> field;
};

using Check = bool (QVTextField::*)();

// `check` is a pointer to the member function under test. With no hintKey, the check must return
// false and no toast may appear.
struct Case {
    const char* name;
    Check check;
    std::string text;
    std::optional<std::string> hintKey; // none: the text passes
};

// Boundaries traced by the table: passwords pass at 6 to 16 units, so 5 and 17 fail. Phones need
// 11 digits. Codes need exactly 6 characters, and letters are allowed. An ID passes with 18
// characters, including a final X. Empty text has no spacing but fails every other check.
TEST_F(QVTextFieldTest, EachCheckShowsItsOwnHintOnlyWhenTheTextIsWrong) {
    const Case cases[] = {
        {"empty has no spacing", &QVTextField::spacingCheckout, "", std::nullopt},
        {"blank inside", &QVTextField::spacingCheckout, "abc 123", "hint_password_has_spacing"},
        {"ideographic space", &QVTextField::spacingCheckout, "abc\u3000123", "hint_password_has_spacing"},
        {"empty password", &QVTextField::passwordFormateError, "", "hint_alert_password_error"},
        {"letters only", &QVTextField::passwordFormateError, "abcdefgh", "hint_alert_password_error"},
        {"mixed password", &QVTextField::passwordFormateError, "abc12345", std::nullopt},
        {"empty phone", &QVTextField::phoneNumberFormateError, "", "hint_alert_phonenumber_error"},
        {"short phone", &QVTextField::phoneNumberFormateError, "1380013800", "hint_alert_phonenumber_error"},
        {"phone", &QVTextField::phoneNumberFormateError, "13800138000", std::nullopt},
        {"empty length", &QVTextField::passwordLengthError, "", "hint_alert_password_error"},
        {"5 long", &QVTextField::passwordLengthError, "12345", "hint_alert_password_error"},
        {"6 long", &QVTextField::passwordLengthError, "123456", std::nullopt},
        {"16 long", &QVTextField::passwordLengthError, "abcdefghijklmnop", std::nullopt},
        {"17 long", &QVTextField::passwordLengthError, "abcdefghijklmnopq", "hint_alert_password_error"},
        // Six Chinese characters are 18 bytes but 6 units.
        {"6 Chinese", &QVTextField::passwordLengthError, "密码密码密码", std::nullopt},
        {"empty code", &QVTextField::verifyCodeFormateError, "", "hint_input_correct_verifycode"},
        {"6 letters", &QVTextField::verifyCodeFormateError, "abcdef", std::nullopt},
        {"5 digits", &QVTextField::verifyCodeFormateError, "12345", "hint_input_correct_verifycode"},
        {"7 digits", &QVTextField::verifyCodeFormateError, "1234567", "hint_input_correct_verifycode"},
        {"empty id", &QVTextField::idCardNumberFormateError, "", "hint_input_identity_card_error"},
        {"17 digits", &QVTextField::idCardNumberFormateError, "11010119900307123", "hint_input_identity_card_error"},
        {"18 with X", &QVTextField::idCardNumberFormateError, "11010119900307123X", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears any earlier toast, so a passing case cannot read the previous case's hint.
        ui::Toast::hideCurrent();
        field->setText(c.text);
        // Calls the member through the pointer. The result must be true exactly when a hint is
        // expected.
        EXPECT_EQ(((*field).*c.check)(), c.hintKey.has_value());
        settle();
        if (c.hintKey) EXPECT_EQ(toastText(), base::localized(*c.hintKey));
        else EXPECT_EQ(toastText(), std::nullopt);
    }
}

// "abc" fails every check but the spacing check, yet the field keeps the keyboard. Only a spacing
// failure resigns first responder.
TEST_F(QVTextFieldTest, OnlyTheSpacingCheckClosesTheKeyboard) {
    ASSERT_TRUE(ui::InputDriver::typeText(*field, "abc"));
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->passwordLengthError());
    EXPECT_TRUE(field->verifyCodeFormateError());
    EXPECT_TRUE(field->passwordFormateError());
    EXPECT_TRUE(field->phoneNumberFormateError());
    EXPECT_TRUE(field->idCardNumberFormateError());
    EXPECT_FALSE(field->spacingCheckout());
    EXPECT_TRUE(field->isFirstResponder());

    ASSERT_TRUE(ui::InputDriver::typeText(*field, " 1"));
    EXPECT_TRUE(field->spacingCheckout());
    EXPECT_FALSE(field->isFirstResponder());
}

// The edit menu must be empty both with no selection and with everything selected. A paste must be
// refused and leave the text unchanged.
TEST_F(QVTextFieldTest, ALongPressNeverOffersTheEditMenu) {
    EXPECT_TRUE(ui::InputDriver::editMenu(*field).empty());
    ASSERT_TRUE(ui::InputDriver::typeText(*field, "abc123"));
    field->selectAll();
    EXPECT_TRUE(ui::InputDriver::editMenu(*field).empty());
    EXPECT_FALSE(ui::InputDriver::paste(*field, "x"));
    EXPECT_EQ(field->text(), "abc123");
}

} // namespace
