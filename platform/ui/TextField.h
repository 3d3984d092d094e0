#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TextField;

// A range of text in UTF-16 units, as the platform counts them.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// Every method has the platform's default answer.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    virtual bool shouldChangeCharacters(TextField& field, TextRange range, const std::string& replacement) {
        (void)field, (void)range, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) { (void)field; return true; }
    virtual bool textFieldShouldReturn(TextField& field) { (void)field; return true; }
};

enum class KeyboardType { defaultType, asciiCapable, numbersAndPunctuation, url, numberPad, phonePad, emailAddress, decimalPad };
enum class ReturnKeyType { defaultType, go, next, done, search, send };
enum class ClearButtonMode { never, whileEditing, unlessEditing, always };

// One line of editable text. The user's edits (typing, deleting, cutting,
// pasting, committing an input method's pre-edit, the clear button) ask the
// delegate, then send editing-changed and post the text change notice; text
// set by code, moving the cursor and a pre-edit in progress do neither.
// Positions and ranges are in UTF-16 units, as the delegate sees them, and
// always fall between characters (never inside a Chinese character, a
// surrogate pair or an emoji sequence). The field takes the keyboard when
// tapped, with the cursor at the end; a tap while editing moves the cursor.
// The keyboard notices follow the first responder.
class TextField : public Control {
public:
    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";

    TextField() : TextField(Rect{}) {}
    explicit TextField(const Rect& frame);

    // The committed text (without a pre-edit in progress).
    const std::string& text() const { return text_; }
    // Puts the cursor at the end and drops a pre-edit.
    void setText(std::string text);
    // What is shown: the text, or one dot per character while secure.
    std::string displayedText() const;
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder);
    Font font() const { return font_; }
    void setFont(const Font& font) { font_ = font; setNeedsDisplay(); }
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; setNeedsDisplay(); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    ClearButtonMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ClearButtonMode mode) { clearButtonMode_ = mode; }
    bool isClearButtonShown() const;
    // Switching keeps the text and the editing state.
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return editing_; }

    // The selection; an empty one is the cursor. Setting it clamps it to the
    // text and widens it to whole characters.
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);
    std::string selectedText() const;
    // The cursor moves by characters (negative: backwards), or to the start
    // or end; `extend` moves only the selection's moving end (shift held).
    // Without `extend`, moving collapses a selection to its side first.
    void moveCursor(int characters, bool extend = false);
    void moveCursorToStart(bool extend = false);
    void moveCursorToEnd(bool extend = false);
    void selectAll();
    // The position nearest a point of the field (for a tap or a click).
    std::size_t positionAt(Point point) const;

    // Keyboard input (the input driver, the desktop front end), on the field
    // that is being edited. False when nothing changed. insertText replaces
    // the selection (and ends a pre-edit); deleting takes the selection, or
    // the character before or after the cursor.
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool deleteForward();
    bool pressClearButton();
    bool pressReturn();

    // An input method's pre-edit: shown underlined in place of the selection,
    // with its own cursor (UTF-16 units into it), but not part of text() and
    // not an edit. An empty pre-edit ends it. unmarkText commits it as typed
    // text (so does ending editing); cancelMarkedText drops it. Secure
    // fields take no pre-edit.
    const std::string& markedText() const { return marked_; }
    bool hasMarkedText() const { return !marked_.empty(); }
    bool setMarkedText(const std::string& preedit, std::size_t cursor);
    bool unmarkText();
    void cancelMarkedText();

    // The edit menu's commands through the general pasteboard; each one only
    // when canPerformAction allows it. Cut and paste are edits.
    bool cut();
    bool copy();
    bool paste();

    // Where the field draws its parts, in its own coordinates.
    Rect textRect() const;
    Rect clearButtonRect() const;
    // Where the cursor shows (in a pre-edit: its cursor); an input method
    // puts its candidate window beside it.
    Rect caretRect() const;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;
    bool canPerformAction(EditAction action) const override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    // The drawn line: what is shown (text or dots, the pre-edit in place of
    // the selection) and where it starts.
    struct Line {
        std::string shown;
        double x = 0;
        double y = 0;
        double height = 0;
        std::size_t markedFrom = 0; // the pre-edit's UTF-16 units within `shown`
        std::size_t markedTo = 0;
    };

    bool replace(TextRange range, const std::string& replacement);
    void edited();
    void endEditing();
    const std::vector<std::size_t>& boundaries() const;
    std::size_t snap(std::size_t position) const;
    std::size_t step(std::size_t position, int characters) const;
    void select(std::size_t anchor, std::size_t caret);
    std::string shownPart(std::size_t from, std::size_t to) const;
    Line line() const;
    double xOf(const Line& line, std::size_t shownPosition) const;
    std::size_t shownCaret() const;

    std::size_t anchor_ = 0; // where the selection began
    std::size_t caret_ = 0;  // its moving end: the cursor
    std::string marked_;
    std::size_t markedCaret_ = 0;
    mutable std::vector<std::size_t> boundaries_;
    mutable bool boundariesValid_ = false;

    std::string text_;
    std::optional<std::string> placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::left;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultType;
    ClearButtonMode clearButtonMode_ = ClearButtonMode::never;
    bool secure_ = false;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

} // namespace ui
