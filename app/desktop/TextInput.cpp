/*
 * Routes Qt's key and input-method events to the kit's text field that is the first responder and
 * editing, looked up afresh on every call, so focus changes need no bookkeeping here. Keys are
 * tried as edit shortcuts first, then as editing keys, then as typed text. Input-method events
 * commit text and then show or cancel the pre-edit as marked text. Queries answer from the same
 * field and withhold its text and positions when the entry is secure. The clipboard is
 * synchronised through one remembered text, so a paste pulls first and a copy or cut pushes after.
 */
#include "app/desktop/TextInput.h"

#include "platform/ui/InputDriver.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRectF>

#include <optional>

namespace desktop {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// The text last exchanged with the clipboard, so that only a new copy is
// pushed.
std::optional<std::string>& exchanged() {
    // Starts empty, so the first text pushed always reaches the clipboard.
    static std::optional<std::string> text;
    return text;
}

// Control or Meta chords never type, so unmatched shortcuts such as Ctrl+S go back unhandled; one
// non-printable character refuses the whole key.
bool typesText(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

} // namespace

std::shared_ptr<ui::TextField> TextInput::editingField() {
    auto field = std::dynamic_pointer_cast<ui::TextField>(ui::Responder::currentFirstResponder());
    // A text field that is first responder but not editing counts as none, so every handler then
    // ignores the input.
    return field && field->isEditing() ? field : nullptr;
}

void TextInput::pullClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard leaves both the pasteboard and the remembered text as they were.
    if (text.isEmpty()) return;
    // Remembering the pulled text stops a later push of that same text from writing it back to the
    // clipboard.
    exchanged() = utf8(text);
    ui::Pasteboard::general().setString(exchanged());
}

void TextInput::pushClipboard() {
    const auto& text = ui::Pasteboard::general().string();
    // Without text on the pasteboard, or when it equals the text last pulled or pushed, the system
    // clipboard is not written.
    if (!text || text == exchanged()) return;
    exchanged() = text;
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
}

bool TextInput::key(const QKeyEvent& event) {
    auto field = editingField();
    if (!field) return false;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Shortcuts are matched before the switch, so the platform's own bindings win over the plain
    // keys below.
    if (event.matches(QKeySequence::Paste)) {
        pullClipboard();
        field->paste();
        return true;
    }
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)) {
        event.matches(QKeySequence::Copy) ? field->copy() : field->cut();
        pushClipboard();
        return true;
    }
    if (event.matches(QKeySequence::SelectAll)) {
        field->selectAll();
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Backspace: field->deleteBackward(); return true;
    case Qt::Key_Delete: field->deleteForward(); return true;
    case Qt::Key_Left: field->moveCursor(-1, shift); return true;
    case Qt::Key_Right: field->moveCursor(1, shift); return true;
    // Up and Down act as Home and End: the field only moves to its start or its end.
    case Qt::Key_Home:
    case Qt::Key_Up: field->moveCursorToStart(shift); return true;
    case Qt::Key_End:
    case Qt::Key_Down: field->moveCursorToEnd(shift); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: field->pressReturn(); return true;
    default: break;
    }
    if (!typesText(event)) return false;
    field->insertText(utf8(event.text()));
    return true;
}

void TextInput::inputMethod(const QInputMethodEvent& event) {
    auto field = editingField();
    if (!field) return;
    // The commit is inserted first; the pre-edit then becomes the marked text, and an empty
    // pre-edit ends the composition.
    if (!event.commitString().isEmpty()) field->insertText(utf8(event.commitString()));
    const QString preedit = event.preeditString();
    if (preedit.isEmpty()) {
        field->cancelMarkedText();
        return;
    }
    // By default the cursor sits at the pre-edit's end, counted in QString units; a Cursor
    // attribute overrides it, with negatives held at 0. Example: pre-edit of 5 units and an
    // attribute start of 2 gives 2; with no attribute it gives 5.
    std::size_t cursor = static_cast<std::size_t>(preedit.size());
    for (const auto& attribute : event.attributes())
        if (attribute.type == QInputMethodEvent::Cursor) cursor = static_cast<std::size_t>(std::max(0, attribute.start));
    field->setMarkedText(utf8(preedit), cursor);
}

QVariant TextInput::query(Qt::InputMethodQuery query, double scale) {
    auto field = editingField();
    // A password is typed key by key and never shown to the input method.
    const bool secure = field && field->isSecureTextEntry();
    switch (query) {
    // Reporting false for a secure field turns the input method off for it.
    case Qt::ImEnabled: return field && !secure;
    case Qt::ImHints: {
        if (!field) return {};
        Qt::InputMethodHints hints = Qt::ImhNone;
        if (field->isSecureTextEntry()) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
        switch (field->keyboardType()) {
        case ui::KeyboardType::numberPad: hints |= Qt::ImhDigitsOnly; break;
        case ui::KeyboardType::decimalPad: hints |= Qt::ImhFormattedNumbersOnly; break;
        case ui::KeyboardType::phonePad: hints |= Qt::ImhDialableCharactersOnly; break;
        case ui::KeyboardType::emailAddress: hints |= Qt::ImhEmailCharactersOnly; break;
        case ui::KeyboardType::url: hints |= Qt::ImhUrlCharactersOnly; break;
        case ui::KeyboardType::asciiCapable: hints |= Qt::ImhLatinOnly; break;
        default: break;
        }
        return static_cast<int>(hints);
    }
    case Qt::ImCursorRectangle: {
        if (!field) return {};
        const ui::Rect caret = field->caretRect();
        const ui::Point from = ui::InputDriver::toScreen(*field, caret.origin);
        // The caret is mapped from points to window pixels. Example: origin (10, 20), size 2×18
        // and scale 2 give (20, 40, 4, 36).
        return QRectF(from.x * scale, from.y * scale, caret.size.width * scale, caret.size.height * scale).toRect();
    }
    case Qt::ImSurroundingText: return field && !secure ? QString::fromStdString(field->text()) : QVariant();
    case Qt::ImCursorPosition:
        // The cursor is the selection's end and the anchor is its start. Example: location 3 and
        // length 2 give cursor 5 and anchor 3.
        return field && !secure ? static_cast<int>(field->selectedRange().location + field->selectedRange().length)
                                : QVariant();
    case Qt::ImAnchorPosition: return field && !secure ? static_cast<int>(field->selectedRange().location) : QVariant();
    case Qt::ImCurrentSelection: return field && !secure ? QString::fromStdString(field->selectedText()) : QVariant();
    default: return {};
    }
}

} // namespace desktop
