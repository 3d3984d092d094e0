#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class View;
}

// The input steps of a script, given as a person gives them: a tap on a
// text that is on screen or on a point, a finger drag, typing into the field
// being edited, a pattern drawn on the grid. Each answers an empty text when
// it was done, else what stopped it.
class ScriptInput {
public:
    ScriptInput() = delete;

    // A tap on the front-most view on screen that shows exactly this text:
    // a button's title, else a field's text or placeholder, else a label.
    static std::string tapText(const std::string& text);
    static std::string tap(ui::Point screenPoint);
    static std::string drag(ui::Point from, ui::Point to);
    // The text of the field being edited replaced by this one, typed.
    static std::string type(const std::string& text);
    // The pattern's tiles as digits 1 to 9 ("14789"), drawn with one stroke
    // on the pattern grid on screen.
    static std::string drawPattern(const std::string& tiles);

    // The pattern grid on screen, if any.
    static std::shared_ptr<ui::View> patternGrid();
    // The front-most visible view on screen showing this text, if any.
    static std::shared_ptr<ui::View> findText(const std::string& text);
    // The view's rectangle on the screen, cut to the screen (empty when off it).
    static ui::Rect onScreen(const ui::View& view);
};
