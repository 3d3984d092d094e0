/*
 * Turns recorded canvas ops into one text line each, so tests can compare whole drawings with
 * plain string matchers; the second overload keeps one op kind before formatting.
 */
#pragma once

#include "platform/ui/RecordingCanvas.h"

#include <sstream>
#include <string>
#include <vector>

namespace ui::testing {

// Recorded drawing as short readable lines ("translate 10 20", "fillColor
// 1 0 0 1", "text 0 0 40 20 'abc'"), for comparing whole sequences.
inline std::vector<std::string> describe(const Drawing& ops) {
    // Indexed by the numeric value of CanvasOp::Kind, so this order must follow the enum's order
    // exactly.
    static const char* names[] = {"save",      "restore",    "translate", "rotate",     "scale",    "concat",
                                  "alpha",     "lineWidth",  "lineCap",   "lineJoin",   "strokeColor",
                                  "fillColor", "moveTo",     "lineTo",    "arc",        "ellipse",  "rect",
                                  "roundedRect", "closePath", "fillPath", "strokePath", "clip",     "fillRect",
                                  "text",      "image",      "imagePart", "gradient",   "shadow"};
    std::vector<std::string> out;
    for (const CanvasOp& op : ops) {
        std::ostringstream line;
        line << names[static_cast<int>(op.kind)];
        for (double v : op.args) line << ' ' << v;
        // Colour is printed only for fill colour, stroke colour and text ops; a tint is printed
        // for any op that has one.
        if (op.kind == CanvasOp::Kind::fillColor || op.kind == CanvasOp::Kind::strokeColor ||
            op.kind == CanvasOp::Kind::text)
            line << " rgba " << op.color.red << ' ' << op.color.green << ' ' << op.color.blue << ' ' << op.color.alpha;
        if (op.kind == CanvasOp::Kind::text) line << " '" << op.text << "'";
        if (op.tint) line << " tint " << op.tint->red << ' ' << op.tint->green << ' ' << op.tint->blue;
        out.push_back(line.str());
    }
    return out;
}

// The lines of one kind only.
inline std::vector<std::string> describe(const Drawing& ops, CanvasOp::Kind kind) {
    // Filtering first keeps the kept ops in their recorded order.
    Drawing some;
    for (const CanvasOp& op : ops)
        if (op.kind == kind) some.push_back(op);
    return describe(some);
}

} // namespace ui::testing
