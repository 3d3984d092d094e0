#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TextField;
class View;
class Window;

// Input as a person gives it, through the same paths as real input: the
// front-most visible window under the finger, hit-testing, recognisers,
// the responder chain, text-field delegates and control events. Tests and
// the desktop front end use it. Main thread only.
class InputDriver {
public:
    // A tap at the centre of the view (of its visible part, when its window
    // is on screen). True when the touch landed on the view or inside it.
    // A touch that another view took (one over it), or no window, misses
    // the view: lastFailure() then says what it landed on, and the miss
    // observer (when one is set) is told. A touch that falls through the
    // view to one that holds it (a disabled control, a label) is no miss.
    static bool tap(const View& view);
    // A tap at a point in the view's own coordinates.
    static bool tapAt(const View& view, Point point);
    // What a tap at the centre of the view would land on now, without
    // touching anything (null when no window takes a touch there, or the
    // keyboard does). A view is hittable when a tap there would not miss
    // it: no other view is over it.
    static std::shared_ptr<View> wouldHit(const View& view);
    static bool isHittable(const View& view);
    // Told, with lastFailure()'s text, of every tap that missed its view: tests set one that fails the test at once. Answers
    // the observer it replaces; none by default.
    using MissObserver = std::function<void(const std::string& what)>;
    static MissObserver setMissObserver(MissObserver observer);
    // A tap at a point of the screen; the window under it takes the touch.
    // Answers the view that the touch landed on (null when none: a tap on
    // the keyboard goes to its key).
    static std::shared_ptr<View> tapScreen(Point screenPoint);
    // A finger put down at the first point, moved through the others and
    // lifted at the last; points in the view's own coordinates.
    static void drag(const View& view, const std::vector<Point>& path);
    static void dragScreen(const std::vector<Point>& screenPath);
    // The long press that asks for the edit menu: the commands that the
    // field (and the chain above it) offer, in menu order.
    static std::vector<std::string> editMenu(const TextField& field);

    // Typing, as on the keyboard: the field is tapped to take the keyboard
    // when it does not have it, then each character (UTF-8 code point) is
    // typed at the cursor. False when the field does not take the keyboard;
    // lastFailure() then says why (covered by a bar, hidden, disabled...).
    static bool typeText(TextField& field, const std::string& text);
    // Deletes backwards until the field is empty (taking the keyboard first).
    static bool clearText(TextField& field);
    // Pasting from the edit menu: the text goes on the general pasteboard and
    // the field's paste command runs, when its menu offers it.
    static bool paste(TextField& field, const std::string& text);
    // Why the last tap, typeText, clearText or paste failed (empty after a
    // success).
    static const std::string& lastFailure();
    // The keyboard's return key.
    static bool pressReturn(TextField& field);
    // The field's clear button, when it shows.
    static bool tapClearButton(TextField& field);

    // Taps a button of the front-most alert or action sheet by index; false
    // when there is no alert or no such button.
    static bool pressAlertButton(std::int64_t index);

    // Where a point of the view's coordinates is on the screen.
    static Point toScreen(const View& view, Point point);
};

} // namespace ui
