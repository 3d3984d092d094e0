#include "platform/ui/TextField.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Utf8.h"

namespace ui {
namespace {

// True while the keyboard moves from one field to another, so that the
// field that lets go does not hide it.
bool focusMoving = false;

} // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

std::string TextField::displayedText() const {
    if (!secure_) return text_;
    std::string dots;
    for (std::size_t i = 0, n = Utf8::codePoints(text_).size(); i < n; ++i) dots += "\u2022";
    return dots;
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

bool TextField::isClearButtonShown() const {
    if (text_.empty()) return false;
    switch (clearButtonMode_) {
    case ClearButtonMode::never: return false;
    case ClearButtonMode::whileEditing: return editing_;
    case ClearButtonMode::unlessEditing: return !editing_;
    case ClearButtonMode::always: return true;
    }
    return false;
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}

// Editing --------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    auto self = sharedSelf();
    focusMoving = true;
    const bool became = Control::becomeFirstResponder();
    focusMoving = false;
    if (!became) return false;
    editing_ = true;
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActions(controlEventEditingDidBegin);
    Keyboard::shared().show();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    Control::resignFirstResponder();
    endEditing();
    return true;
}

void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    Control::forceResignFirstResponder();
    endEditing();
}

void TextField::endEditing() {
    auto self = sharedSelf();
    editing_ = false;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActions(controlEventEditingDidEnd);
    if (!focusMoving) Keyboard::shared().hide();
    setNeedsDisplay();
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches, event);
    if (!wasTracking || touches.empty() || !pointInside(touches.front()->locationInView(this))) return;
    if (!isFirstResponder()) becomeFirstResponder();
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, replacement)) return false;
    const std::size_t from = Utf8::byteOffsetOfUtf16(text_, range.location);
    const std::size_t to = Utf8::byteOffsetOfUtf16(text_, range.location + range.length);
    text_.replace(from, to - from, replacement);
    setNeedsDisplay();
    auto self = sharedSelf();
    sendActions(controlEventEditingChanged);
    base::NotificationCenter::defaultCenter().post(textDidChangeNotification, self);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (text.empty()) return false;
    return replace({Utf8::utf16Length(text_), 0}, text);
}

bool TextField::deleteBackward() {
    if (text_.empty()) return false;
    const auto points = Utf8::codePoints(text_);
    const std::size_t last = Utf8::utf16Length(points.back());
    return replace({Utf8::utf16Length(text_) - last, last}, "");
}

bool TextField::pressClearButton() {
    if (!isClearButtonShown()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    if (!editing_ && !becomeFirstResponder()) return false;
    text_.clear();
    setNeedsDisplay();
    auto self = sharedSelf();
    sendActions(controlEventEditingChanged);
    base::NotificationCenter::defaultCenter().post(textDidChangeNotification, self);
    return true;
}

bool TextField::pressReturn() {
    if (!editing_) return false;
    auto self = sharedSelf();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    sendActions(controlEventEditingDidEndOnExit);
    return true;
}

bool TextField::canPerformAction(EditAction action) const {
    switch (action) {
    case EditAction::cut:
    case EditAction::copy: return editing_ && !secure_ && !text_.empty();
    case EditAction::paste: return editing_;
    case EditAction::select:
    case EditAction::selectAll: return !text_.empty();
    }
    return false;
}

void TextField::draw(Canvas& canvas, const Rect& rect) {
    if (text_.empty()) {
        if (placeholder_) canvas.drawText(*placeholder_, rect, font_, Color::white(0.7), alignment_);
        return;
    }
    canvas.drawText(displayedText(), rect, font_, textColor_, alignment_);
}

} // namespace ui
