#pragma once

#include <QVariant>

#include <memory>

class QInputMethodEvent;
class QKeyEvent;

namespace ui {
class TextField;
}

namespace desktop {

// Keys and the input method to the field being edited, through the kit's
// text editing: printable keys type, Backspace and Delete delete, the arrows
// (with Shift: select), Home and End move the cursor, Return is the return
// key, the edit shortcuts cut, copy, paste and select all. The input
// method's pre-edit shows in the field as marked text until it commits.
// The kit's pasteboard follows the system clipboard both ways.
class TextInput {
public:
    TextInput() = delete;

    // The text field that is the first responder and editing (null when none).
    static std::shared_ptr<ui::TextField> editingField();
    // True when the key was for the field.
    static bool key(const QKeyEvent& event);
    static void inputMethod(const QInputMethodEvent& event);
    // What the input method asks about the field; `scale` is the window's
    // pixels per point (for the caret's rectangle).
    static QVariant query(Qt::InputMethodQuery query, double scale);

    // The system clipboard's text onto the kit's pasteboard, and the
    // pasteboard's text (after the kit copied or cut) onto the clipboard.
    static void pullClipboard();
    static void pushClipboard();
};

} // namespace desktop
