#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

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

// One line of editable text. The user's edits (typing, deleting, the clear
// button) ask the delegate, then send editing-changed and post the text
// change notice; text set by code does neither. The field takes the
// keyboard when tapped; the keyboard notices follow the first responder.
class TextField : public Control {
public:
    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";

    TextField() : TextField(Rect{}) {}
    explicit TextField(const Rect& frame);

    const std::string& text() const { return text_; }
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

    // Keyboard input (the input driver, the desktop front end), on the field
    // that is being edited. False when nothing changed.
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool pressClearButton();
    bool pressReturn();

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;
    bool canPerformAction(EditAction action) const override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    bool replace(TextRange range, const std::string& replacement);
    void endEditing();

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
