/*
 * A one-line editable text control whose positions are UTF-16 offsets into text_, turned into byte
 * offsets only where the string is cut. A cached list of character boundaries lets snap and step
 * keep the caret and selection (anchor_ and caret_) on whole characters. Input-method pre-edit
 * text lives apart in marked_, is shown in place of the selection and is committed through
 * insertText. Text changes from editing run through replace, which asks the delegate, and then
 * edited reports them. Drawing rebuilds one Line per call, scrolled so the caret stays in view.
 */
#include "platform/ui/TextField.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CharacterBoundaries.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// True while the keyboard moves from one field to another, so that the
// field that lets go does not hide it.
bool focusMoving = false;

} // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    boundariesValid_ = false;
    marked_.clear();
    // The caret goes to the end with nothing selected; no editing-changed action or notification
    // is sent from here.
    anchor_ = caret_ = Utf8::utf16Length(text_);
    setNeedsDisplay();
}

std::string TextField::displayedText() const { return shownPart(0, Utf8::utf16Length(text_)); }

// The text between two positions as it is shown: itself, or a dot per
// character while secure.
std::string TextField::shownPart(std::size_t from, std::size_t to) const {
    const std::size_t a = Utf8::byteOffsetOfUtf16(text_, from), b = Utf8::byteOffsetOfUtf16(text_, to);
    const std::string_view part = std::string_view(text_).substr(a, b - a);
    if (!secure_) return std::string(part);
    std::string dots;
    // One dot per code point, so a character made of several code points shows several dots.
    for (std::size_t i = 0, n = Utf8::codePoints(part).size(); i < n; ++i) dots += "\u2022";
    return dots;
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

bool TextField::isClearButtonShown() const {
    // An empty text never shows the button, whatever the mode.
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
    // Turning secure on drops any pre-edit, in line with setMarkedText, which refuses while
    // secure.
    if (secure_) marked_.clear();
    setNeedsDisplay();
}

// Cursor and selection -----------------------------------------------------------

const std::vector<std::size_t>& TextField::boundaries() const {
    // Cached until text_ changes; each writer of text_ resets boundariesValid_, or snap and step
    // would work on stale offsets.
    if (!boundariesValid_) {
        boundaries_ = CharacterBoundaries::of(text_);
        boundariesValid_ = true;
    }
    return boundaries_;
}

std::size_t TextField::snap(std::size_t position) const {
    const auto& b = boundaries();
    // The largest boundary not above position; this relies on the list being sorted and starting
    // at or below position. With boundaries {0,1,3,4}, snap(2) gives 1.
    return *(std::upper_bound(b.begin(), b.end(), position) - 1);
}

std::size_t TextField::step(std::size_t position, int characters) const {
    const auto& b = boundaries();
    // The index of the snapped position, moved by characters and clamped to the list, so stepping
    // past either end stops there: over {0,1,3,4}, step(2, 1) is 3 and step(0, -1) is 0.
    const auto at = std::lower_bound(b.begin(), b.end(), snap(position)) - b.begin();
    const auto to = std::clamp<std::ptrdiff_t>(at + characters, 0, static_cast<std::ptrdiff_t>(b.size()) - 1);
    return b[static_cast<std::size_t>(to)];
}

void TextField::select(std::size_t anchor, std::size_t caret) {
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    setNeedsDisplay();
}

TextRange TextField::selectedRange() const {
    return {std::min(anchor_, caret_), std::max(anchor_, caret_) - std::min(anchor_, caret_)};
}

void TextField::setSelectedRange(TextRange range) {
    const std::size_t from = snap(range.location);
    std::size_t to = snap(range.location + range.length);
    // Over {0,1,3,4}, the range {1,1} snaps its end 2 down to 1, which falls short of 2, so it
    // steps to 3 and selects 1 to 3.
    if (range.length > 0 && to < range.location + range.length) to = step(to, 1); // the whole last character
    select(from, to);
}

std::string TextField::selectedText() const {
    const TextRange r = selectedRange();
    const std::size_t a = Utf8::byteOffsetOfUtf16(text_, r.location);
    return text_.substr(a, Utf8::byteOffsetOfUtf16(text_, r.location + r.length) - a);
}

void TextField::moveCursor(int characters, bool extend) {
    // Extending moves only the caret and keeps the anchor.
    if (extend) return select(anchor_, step(caret_, characters));
    const TextRange r = selectedRange();
    // With a selection, a move collapses it to the side in the move's direction instead of
    // stepping further.
    if (r.length > 0 && characters != 0) {
        const std::size_t side = characters < 0 ? r.location : r.location + r.length;
        return select(side, side);
    }
    const std::size_t to = step(caret_, characters);
    select(to, to);
}

void TextField::moveCursorToStart(bool extend) { select(extend ? anchor_ : 0, 0); }

void TextField::moveCursorToEnd(bool extend) {
    // The last boundary is the end of the text.
    const std::size_t end = boundaries().back();
    select(extend ? anchor_ : end, end);
}

void TextField::selectAll() { select(0, boundaries().back()); }

// Editing --------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    auto self = sharedSelf();
    // Any endEditing that runs inside the base call, in the field letting go, sees the flag and
    // leaves the keyboard shown.
    focusMoving = true;
    const bool became = Control::becomeFirstResponder();
    focusMoving = false;
    // editing_, the begin callbacks and the keyboard follow only a successful take-over, after the
    // delegate has already agreed.
    if (!became) return false;
    editing_ = true;
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActions(controlEventEditingDidBegin);
    Keyboard::shared().show(std::static_pointer_cast<TextField>(self));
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

// Like resignFirstResponder but without asking the delegate.
void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    Control::forceResignFirstResponder();
    endEditing();
}

void TextField::endEditing() {
    // Keeps the field alive through the delegate and action callbacks below.
    auto self = sharedSelf();
    unmarkText(); // what is being composed is kept, as typed
    // unmarkText goes through insertText, which does nothing once editing_ is false, so the commit
    // has to come before this line.
    editing_ = false;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActions(controlEventEditingDidEnd);
    if (!focusMoving) Keyboard::shared().hide();
    setNeedsDisplay();
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base call, so the choice rests on whether this touch was being tracked
    // before it ended.
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches, event);
    if (!wasTracking || touches.empty()) return;
    const Point at = touches.front()->locationInView(this);
    if (!pointInside(at)) return;
    if (isClearButtonShown() && clearButtonRect().contains(at)) {
        pressClearButton();
        return;
    }
    if (!isFirstResponder()) {
        // The first tap only focuses the field and puts the caret at the end; later taps place it
        // at the nearest boundary.
        if (becomeFirstResponder()) moveCursorToEnd();
        return;
    }
    unmarkText(); // a tap elsewhere commits a pre-edit first
    const std::size_t position = positionAt(at);
    select(position, position);
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, replacement)) return false;
    // UTF-16 positions become byte offsets only to cut the string.
    const std::size_t from = Utf8::byteOffsetOfUtf16(text_, range.location);
    const std::size_t to = Utf8::byteOffsetOfUtf16(text_, range.location + range.length);
    text_.replace(from, to - from, replacement);
    boundariesValid_ = false;
    // A delegate may have changed the text while it was asked: stay inside it.
    const std::size_t caret = snap(range.location + Utf8::utf16Length(replacement));
    // The caret lands just after the inserted text with nothing selected: replacing {1,2} with
    // "ab" puts it at snap(3).
    anchor_ = caret_ = caret;
    edited();
    return true;
}

void TextField::edited() {
    setNeedsDisplay();
    auto self = sharedSelf();
    sendActions(controlEventEditingChanged);
    // Each accepted change is reported here: an editing-changed action, then a
    // textDidChangeNotification carrying the field.
    base::NotificationCenter::defaultCenter().post(textDidChangeNotification, self);
}

bool TextField::insertText(const std::string& text) {
    if (!editing_) return false;
    const bool hadMarked = !marked_.empty();
    // Inserting replaces the pre-edit rather than adding to it; empty text only clears it.
    marked_.clear();
    if (text.empty()) {
        if (hadMarked) setNeedsDisplay();
        return false;
    }
    return replace(selectedRange(), text);
}

bool TextField::deleteBackward() {
    if (!editing_) return false;
    if (!marked_.empty()) { // the pre-edit loses its last character
        const auto points = Utf8::codePoints(marked_);
        // Removes the bytes of the last code point, not of a whole character, and keeps the
        // pre-edit cursor within the shorter text.
        marked_.resize(marked_.size() - points.back().size());
        markedCaret_ = std::min(markedCaret_, Utf8::utf16Length(marked_));
        setNeedsDisplay();
        return true;
    }
    const TextRange r = selectedRange();
    if (r.length > 0) return replace(r, "");
    // At the start with no selection there is nothing to delete.
    if (caret_ == 0) return false;
    const std::size_t from = step(caret_, -1);
    return replace({from, caret_ - from}, "");
}

bool TextField::deleteForward() {
    // Forward delete is refused during a pre-edit.
    if (!editing_ || !marked_.empty()) return false;
    const TextRange r = selectedRange();
    if (r.length > 0) return replace(r, "");
    const std::size_t to = step(caret_, 1);
    // At the end step returns the same position, so nothing is deleted.
    if (to == caret_) return false;
    return replace({caret_, to - caret_}, "");
}

bool TextField::setMarkedText(const std::string& preedit, std::size_t cursor) {
    // Refused while secure; an identical pre-edit returns true without a redraw.
    if (!editing_ || secure_) return false;
    if (preedit == marked_ && cursor == markedCaret_) return true;
    marked_ = preedit;
    // The cursor is clamped to the pre-edit's UTF-16 length.
    markedCaret_ = std::min(cursor, Utf8::utf16Length(marked_));
    setNeedsDisplay();
    return true;
}

bool TextField::unmarkText() {
    if (marked_.empty()) return false;
    // A copy is passed because insertText clears marked_ before it reads its argument.
    return insertText(std::string(marked_));
}

void TextField::cancelMarkedText() {
    if (marked_.empty()) return;
    marked_.clear();
    setNeedsDisplay();
}

bool TextField::cut() {
    if (!canPerformAction(EditAction::cut) || selectedRange().length == 0) return false;
    // Taken before replace and written to the pasteboard only if the delegate lets the deletion
    // through.
    const std::string taken = selectedText();
    if (!replace(selectedRange(), "")) return false;
    Pasteboard::general().setString(taken);
    return true;
}

bool TextField::copy() {
    if (!canPerformAction(EditAction::copy) || selectedRange().length == 0) return false;
    Pasteboard::general().setString(selectedText());
    return true;
}

// One line: the line breaks of a pasted text become spaces.
bool TextField::paste() {
    const auto& board = Pasteboard::general().string();
    if (!canPerformAction(EditAction::paste) || !board || board->empty()) return false;
    std::string line;
    line.reserve(board->size());
    for (std::size_t i = 0; i < board->size(); ++i) {
        const char c = (*board)[i];
        // A \r\n pair becomes one space: the \r is skipped and the \n converted, so "a\r\nb\nc"
        // pastes as "a b c".
        if (c == '\r' && i + 1 < board->size() && (*board)[i + 1] == '\n') continue;
        line.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    // Any pre-edit is discarded, not committed, before the paste replaces the selection.
    marked_.clear();
    return replace(selectedRange(), line);
}

bool TextField::pressClearButton() {
    if (!isClearButtonShown()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    // A field that is not editing has to become first responder, or the clear is refused.
    if (!editing_ && !becomeFirstResponder()) return false;
    // The text is emptied directly, without asking shouldChangeCharacters.
    text_.clear();
    boundariesValid_ = false;
    marked_.clear();
    anchor_ = caret_ = 0;
    edited();
    return true;
}

bool TextField::pressReturn() {
    if (!editing_) return false;
    auto self = sharedSelf();
    if (!marked_.empty()) unmarkText(); // return ends a pre-edit first
    // The delegate may refuse the return after the pre-edit has already been committed; this
    // method does not resign the field in either case.
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    sendActions(controlEventEditingDidEndOnExit);
    return true;
}

bool TextField::canPerformAction(EditAction action) const {
    switch (action) {
    case EditAction::cut:
    // Cut and copy need editing and non-empty, non-secure text; paste only needs editing.
    case EditAction::copy: return editing_ && !secure_ && !text_.empty();
    case EditAction::paste: return editing_;
    case EditAction::select:
    case EditAction::selectAll: return !text_.empty();
    }
    return false;
}

// Drawing ----------------------------------------------------------------------------

namespace {

constexpr double clearButtonSize = 19;
constexpr double clearButtonMargin = 6;
constexpr double caretWidth = 2;
const Color placeholderColor = Color::white(0.7);
const Color clearButtonColor = Color::white(0.7);

double widthOf(std::string_view text, const Font& font) { return TextLayout::shared().measure(text, font).width; }

} // namespace

Rect TextField::clearButtonRect() const {
    const Rect b = bounds();
    // A 19-point square 6 points in from the right edge and centred vertically: with bounds at the
    // origin, a 200 by 31 field puts it at (175, 6).
    return {b.maxX() - clearButtonMargin - clearButtonSize, b.minY() + (b.size.height - clearButtonSize) / 2,
            clearButtonSize, clearButtonSize};
}

Rect TextField::textRect() const {
    Rect r = bounds();
    // The text area loses the button plus both margins, 31 points, and never goes below zero.
    if (isClearButtonShown()) r.size.width = std::max(0.0, r.size.width - clearButtonSize - 2 * clearButtonMargin);
    return r;
}

std::size_t TextField::shownCaret() const {
    // With a pre-edit the shown caret sits inside it: the shown text up to the selection start
    // plus markedCaret_. Positions count shown units, so a secure dot counts as one.
    return Utf8::utf16Length(shownPart(0, marked_.empty() ? caret_ : selectedRange().location)) +
           (marked_.empty() ? 0 : markedCaret_);
}

TextField::Line TextField::line() const {
    Line l;
    const Rect r = textRect();
    const TextRange sel = selectedRange();
    const std::size_t end = Utf8::utf16Length(text_);
    if (marked_.empty()) {
        l.shown = displayedText();
    } else {
        l.shown = shownPart(0, sel.location);
        l.markedFrom = Utf8::utf16Length(l.shown);
        l.shown += marked_;
        l.markedTo = Utf8::utf16Length(l.shown);
        l.shown += shownPart(sel.location + sel.length, end);
    }
    const TextLayout& layout = TextLayout::shared();
    const Size size = layout.measure(l.shown, font_);
    // The height is measured from the empty string, so the line's height does not depend on its
    // content.
    l.height = layout.measure("", font_).height;
    l.y = r.minY() + (r.size.height - l.height) / 2;
    switch (alignment_) {
    case TextAlignment::left: l.x = r.minX(); break;
    case TextAlignment::center: l.x = r.minX() + (r.size.width - size.width) / 2; break;
    case TextAlignment::right: l.x = r.maxX() - size.width; break;
    }
    // A line wider than the field scrolls so that the cursor shows.
    if (size.width > r.size.width) {
        l.x = r.minX();
        if (editing_) {
            const double caretX = xOf(l, shownCaret());
            // Shifts the line left just enough for a 2-point caret to end at the right edge: with
            // an area from 0 to 100 and the caret at 130, the line moves 32 left.
            if (caretX + caretWidth > r.maxX()) l.x -= caretX + caretWidth - r.maxX();
        }
    }
    return l;
}

double TextField::xOf(const Line& l, std::size_t shownPosition) const {
    return l.x + widthOf(std::string_view(l.shown).substr(0, Utf8::byteOffsetOfUtf16(l.shown, shownPosition)), font_);
}

Rect TextField::caretRect() const {
    const Line l = line();
    // Clamped so the caret never draws past the right edge of the text area.
    const double x = std::min(xOf(l, shownCaret()), textRect().maxX() - caretWidth);
    return {x, l.y, caretWidth, l.height};
}

std::size_t TextField::positionAt(Point point) const {
    const Line l = line();
    const auto& b = boundaries();
    std::size_t best = 0;
    double bestDistance = -1;
    // Checks every boundary, measuring the shown prefix for each one, and keeps the closest; a tie
    // keeps the earlier position. Any pre-edit is ignored, and touchesEnded commits it before
    // calling this.
    for (std::size_t position : b) {
        const double d = std::abs(xOf(l, Utf8::utf16Length(shownPart(0, position))) - point.x);
        if (bestDistance < 0 || d < bestDistance) {
            best = position;
            bestDistance = d;
        }
    }
    return best;
}

void TextField::draw(Canvas& canvas, const Rect& rect) {
    (void)rect;
    const Rect area = textRect();
    // The placeholder shows only when both the text and the pre-edit are empty.
    const bool empty = text_.empty() && marked_.empty();
    canvas.save();
    canvas.addRect(area);
    canvas.clip();
    const Line l = line();
    if (empty) {
        if (placeholder_) canvas.drawText(*placeholder_, area, font_, placeholderColor, alignment_);
    } else {
        const TextRange sel = selectedRange();
        // The selection is painted only while editing with no pre-edit, since a pre-edit is shown
        // in place of the selection.
        if (editing_ && marked_.empty() && sel.length > 0) {
            const double from = xOf(l, Utf8::utf16Length(shownPart(0, sel.location)));
            const double to = xOf(l, Utf8::utf16Length(shownPart(0, sel.location + sel.length)));
            canvas.setFillColor(tintColor().withAlpha(0.25));
            canvas.fillRect({from, l.y, to - from, l.height});
        }
        const double width = widthOf(l.shown, font_);
        // Drawn left-aligned at l.x, which already holds the alignment and the scroll offset.
        canvas.drawText(l.shown, {l.x, l.y, width, l.height}, font_, textColor_, TextAlignment::left);
        if (!marked_.empty()) {
            // The pre-edit is underlined one point above the line's bottom, from markedFrom to
            // markedTo.
            const double underline = l.y + l.height - 1;
            canvas.setStrokeColor(textColor_);
            canvas.setLineWidth(1);
            canvas.moveTo({xOf(l, l.markedFrom), underline});
            canvas.lineTo({xOf(l, l.markedTo), underline});
            canvas.strokePath();
        }
    }
    // The caret shows while editing when nothing is selected or a pre-edit is in progress.
    if (editing_ && (selectedRange().length == 0 || !marked_.empty())) {
        canvas.setFillColor(tintColor());
        canvas.fillRect(caretRect());
    }
    // Restored before the clear button is drawn, because the button lies outside the text area and
    // the clip would cut it.
    canvas.restore();
    if (isClearButtonShown()) {
        const Rect c = clearButtonRect();
        canvas.setFillColor(clearButtonColor);
        canvas.addEllipse(c);
        canvas.fillPath();
        // The cross is inset 32% of the width from each side, about 6 points on a 19-point button.
        const double inset = c.size.width * 0.32;
        canvas.setStrokeColor(Color::whiteColor());
        canvas.setLineWidth(1.5);
        canvas.moveTo({c.minX() + inset, c.minY() + inset});
        canvas.lineTo({c.maxX() - inset, c.maxY() - inset});
        canvas.moveTo({c.maxX() - inset, c.minY() + inset});
        canvas.lineTo({c.minX() + inset, c.maxY() - inset});
        canvas.strokePath();
    }
}

} // namespace ui
