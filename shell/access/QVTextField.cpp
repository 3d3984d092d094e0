/*
 * Implements the access field's checks. Each one passes its test of the current text to failed,
 * which toasts the named hint on failure and returns the same flag, so the screen can stop on
 * true.
 */
#include "shell/access/QVTextField.h"

#include "core/foundation/QVCheckInfoUtils.h"
#include "core/foundation/view/QVToast.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Utf8.h"

namespace {

// Shows the hint when the check failed; answers the failure.
bool failed(bool failure, const char* hintKey) {
    if (failure) QVToast::show(base::localized(hintKey));
    return failure;
}

} // namespace

// Every edit action is refused, so no edit menu is ever offered.
bool QVTextField::canPerformAction(ui::EditAction) const { return false; }

bool QVTextField::spacingCheckout() {
    // Clean text returns false early, with no toast and the keyboard left open.
    if (!QVCheckInfoUtils::spacingCheckout(text())) return false;
    resignFirstResponder();
    return failed(true, "hint_password_has_spacing");
}

bool QVTextField::passwordFormateError() {
    return failed(!QVCheckInfoUtils::passwordCheckout(text()), "hint_alert_password_error");
}

bool QVTextField::phoneNumberFormateError() {
    return failed(!QVCheckInfoUtils::phoneNumCheckout(text()), "hint_alert_phonenumber_error");
}

bool QVTextField::passwordLengthError() {
    // The length is counted in UTF-16 units: "abc" is 3 and fails, 6 to 16 pass, and 17 fails.
    const auto length = ui::Utf8::utf16Length(text());
    return failed(length < 6 || length > 16, "hint_alert_password_error");
}

bool QVTextField::verifyCodeFormateError() {
    // Five digits give 5 and fail. A character outside the Basic Multilingual Plane counts as two
    // units.
    return failed(ui::Utf8::utf16Length(text()) != 6, "hint_input_correct_verifycode");
}

bool QVTextField::idCardNumberFormateError() {
    return failed(!QVCheckInfoUtils::identityCardCheckout(text()), "hint_input_identity_card_error");
}
