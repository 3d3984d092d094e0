#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Label;
class View;
} // namespace ui
class CountdownTimerMonitor;
class QVOwnRequests;
class QVTextField;
class QVUserModel;
class RequestResult;

// The pieces shared by the access forms (login, registration, password
// reset and change): one field row with its clear button and, for a
// password, its show button; the main button; text links; and the toast of
// a failed reply. Every text by its key in the string table.
class QVAccessForm {
public:
    QVAccessForm() = delete;

    static constexpr double kRowHeight = 50;
    static constexpr double kMargin = 15;
    // The side of a row's clear and show buttons.
    static constexpr double kSmallButton = 30;

    // A field on a white row at `y` of a view `width` wide, with the text of
    // the placeholder key and its tag; masked when `secure`. The row, with a
    // hairline under it, goes into `parent`. The field leaves `rightSpace`
    // points on its right for the row's buttons.
    static std::shared_ptr<QVTextField> addField(ui::View& parent, double y, double width, const char* placeholderKey,
                                                 std::int64_t tag, bool secure, double rightSpace = kSmallButton);
    // The clear button of the field's row (the image "input_clear"), hidden
    // until the field holds text. `slot` 0 is the rightmost place.
    static std::shared_ptr<ui::Button> addClearButton(const QVTextField& field, std::int64_t tag, int slot = 0);
    // The show button of a password field's row: "hide" while the field is
    // masked, "show" (selected) while it shows its text.
    static std::shared_ptr<ui::Button> addShowButton(const QVTextField& field, std::int64_t tag, int slot = 0);

    // The form's main button across the view at `y`: white title on red,
    // grey while disabled.
    static std::shared_ptr<ui::Button> addMainButton(ui::View& parent, double y, double width, const char* titleKey);
    // A text link at `frame`.
    static std::shared_ptr<ui::Button> addLinkButton(ui::View& parent, const ui::Rect& frame, const char* titleKey);
    // A plain line of text at `frame`.
    static std::shared_ptr<ui::Label> addLabel(ui::View& parent, const ui::Rect& frame, const char* textKey);

    // A tap on the form's background ends editing (the keyboard closes).
    static void resignKeyboardOnTap(ui::View& root);

    // Shows or masks the field's text and selects or deselects the show
    // button; the field is disabled during the change and enabled after, so
    // its text and cursor stay.
    static void toggleMasking(ui::Button& showButton, QVTextField& field);
    // Shows or hides the clear button as the field holds text or not.
    static void showClearButton(ui::Button& clearButton, const QVTextField& field);

    // The verification-code button of a form, on the right of the code
    // field's row: "str_get_verifycode" while it can be tapped.
    static std::shared_ptr<ui::Button> addCodeButton(const QVTextField& field);
    // One second of the verification-code countdown on the code button: its
    // disabled title shows the seconds left; at 0 the button is enabled
    // again and its disabled title is "str_get_verifycode" once more.
    static void showCountdown(ui::Button& codeButton, std::int64_t secondsLeft);
    // The disabled title while the countdown runs.
    static std::string countdownTitle(std::int64_t secondsLeft);
    static constexpr double kCodeButtonWidth = 110;
    // The reply to a code asked with the code button, one of the form's
    // `codes` (the answer to any other request is left alone): the button
    // is enabled again; a failure shows the reply's message or
    // "hint_alert_getverifycode_error"; a success shows
    // "hint_verifycode_succeed", makes `monitor` the model's countdown
    // delegate and disables the button for the countdown.
    static void showCodeReply(const base::Notification& notification, QVOwnRequests& codes, ui::Button& codeButton,
                              QVUserModel* userModel, const std::shared_ptr<CountdownTimerMonitor>& monitor);

    // The checks of a new password typed twice, in this order: no blank,
    // the password rule, both equal ("hint_alert_password_diff"). True (and
    // the hint shown) at the first failure.
    static bool newPasswordError(QVTextField& password, const QVTextField& repeated);

    // The reply of a result notice; null when the notice carries none.
    static std::shared_ptr<RequestResult> resultOf(const base::Notification& notification);
    // The toast of a failed reply: its message, or the hint of the key when
    // the message is empty (or the notice carried no reply).
    static void toastFailure(const std::shared_ptr<RequestResult>& result, const char* fallbackKey);
};
