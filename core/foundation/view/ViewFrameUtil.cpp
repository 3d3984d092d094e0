/*
 * Each setter reads the frame (or the centre, for the centre setters), replaces one component and
 * writes the whole value back, so every other component keeps the value read at the call.
 */
#include "core/foundation/view/ViewFrameUtil.h"

void ViewFrameUtil::setX(ui::View& view, double x) {
    ui::Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

void ViewFrameUtil::setY(ui::View& view, double y) {
    ui::Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

void ViewFrameUtil::setCenterX(ui::View& view, double centerX) { view.setCenter({centerX, view.center().y}); }

void ViewFrameUtil::setCenterY(ui::View& view, double centerY) { view.setCenter({view.center().x, centerY}); }

void ViewFrameUtil::setWidth(ui::View& view, double width) {
    ui::Rect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

void ViewFrameUtil::setHeight(ui::View& view, double height) {
    ui::Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

// The origin stays, so the view resizes about its origin, not about its centre.
void ViewFrameUtil::setSize(ui::View& view, ui::Size size) {
    ui::Rect frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}
