#pragma once

#include "platform/ui/View.h"

// Accessors of a view's frame, in points. Each setter rewrites the frame
// (the centre, for the centre setters) and keeps every other component.
class ViewFrameUtil {
public:
    static double x(const ui::View& view) { return view.frame().origin.x; }
    static void setX(ui::View& view, double x);
    static double y(const ui::View& view) { return view.frame().origin.y; }
    static void setY(ui::View& view, double y);
    static double centerX(const ui::View& view) { return view.center().x; }
    static void setCenterX(ui::View& view, double centerX);
    static double centerY(const ui::View& view) { return view.center().y; }
    static void setCenterY(ui::View& view, double centerY);
    static double width(const ui::View& view) { return view.frame().size.width; }
    static void setWidth(ui::View& view, double width);
    static double height(const ui::View& view) { return view.frame().size.height; }
    static void setHeight(ui::View& view, double height);
    static ui::Size size(const ui::View& view) { return view.frame().size; }
    static void setSize(ui::View& view, ui::Size size);
};
