#pragma once

#include "platform/ui/TextField.h"

// The single-line field of the access screens: it never offers the edit
// menu, and it carries one check per kind of input. Each check tests the
// current text; when the text is wrong it shows its own hint as a toast and
// answers true (the screen then stops); when right it shows nothing.
class QVTextField : public ui::TextField {
public:
    QVTextField() = default;
    explicit QVTextField(const ui::Rect& frame) : ui::TextField(frame) {}

    bool canPerformAction(ui::EditAction action) const override;

    // White space in the text; also closes the keyboard.
    bool spacingCheckout();
    // The password rule (mixed kinds of character, 6 to 16 long).
    bool passwordFormateError();
    // Not a mobile phone number.
    bool phoneNumberFormateError();
    // Not 6 to 16 UTF-16 units long, whatever the characters.
    bool passwordLengthError();
    // Not exactly 6 UTF-16 units long (digits are not required).
    bool verifyCodeFormateError();
    // Not an identity card number.
    bool idCardNumberFormateError();
};
