/*
 * Paints view trees depth first. For each view, walk saves the canvas and moves it into the view's
 * coordinates from its presented centre, transform and bounds. It then draws the view and its
 * children and restores the canvas, so clips and alpha do not reach siblings. The animating flag
 * is threaded through the whole walk and returned, so the caller knows to keep painting. A
 * file-level flag records a change in the window set, and paintScreen clears it.
 */
#include "platform/ui/Compositor.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

// Starts true so that the first needsPaint asks for a paint.
bool screenChanged = true;

// Whether a child lies wholly outside a clipping parent's bounds (then
// nothing of it shows). Only upright children are judged; others draw.
bool outside(const View& child, const Rect& visible) {
    // A transformed or moving view may not show where its frame says, so it is never culled.
    if (!child.transform().isIdentity() || child.hasAnimationsInFlight()) return false;
    return !child.frame().intersects(visible);
}

void walk(View& view, Canvas& canvas, bool& animating) {
    if (view.isHidden()) return;
    const bool moving = view.hasAnimationsInFlight();
    const ViewPresentation p = view.presentation();
    // Set before the alpha test, so an invisible view that is animating still keeps painting
    // going.
    if (moving || view.animatesContent()) animating = true;
    if (p.alpha <= 0) return;

    canvas.save();
    const Rect b = p.bounds;
    if (p.transform.isIdentity()) {
        // One translation puts the bounds origin at the frame's top-left: centre minus half the
        // size, minus the bounds origin. E.g. centre (60,40), size 100×50 and origin (0,20) give
        // (10,−5).
        canvas.translate(p.center.x - b.size.width / 2 - b.origin.x, p.center.y - b.size.height / 2 - b.origin.y);
    } else {
        // The transform is applied about the centre, then the bounds centre is moved onto the
        // origin.
        canvas.translate(p.center.x, p.center.y);
        canvas.concat(p.transform);
        canvas.translate(-(b.origin.x + b.size.width / 2), -(b.origin.y + b.size.height / 2));
    }
    if (p.alpha < 1) canvas.multiplyAlpha(p.alpha);

    const Layer& layer = view.layer();
    const double radius = layer.cornerRadius();
    const bool masks = layer.masksToBounds();
    // A masking layer cuts its own shadow away, as on the platform.
    if (layer.shadowOpacity() > 0 && !masks) {
        const Color color = layer.shadowColor();
        const auto path = layer.shadowPath();
        // A shadow path, when set, replaces the bounds and corner radius as the shadow's shape.
        canvas.drawShadow(path ? path->rect : b, path ? path->cornerRadius : radius,
                          color.withAlpha(color.alpha * layer.shadowOpacity()), layer.shadowRadius(),
                          layer.shadowOffset());
    }
    if (masks) {
        if (radius > 0)
            canvas.addRoundedRect(b, radius);
        else
            canvas.addRect(b);
        // The clip lasts until the final restore, so it also covers the background, gradient,
        // children, overlay and border.
        canvas.clip();
    }
    if (p.backgroundColor && p.backgroundColor->alpha > 0) {
        canvas.setFillColor(*p.backgroundColor);
        if (radius > 0) {
            canvas.addRoundedRect(b, radius);
            canvas.fillPath();
        } else {
            canvas.fillRect(b);
        }
    }
    if (const auto& colors = layer.gradientColors(); !colors.empty()) {
        // A masking layer has already clipped to the rounded rect; only without masking is this
        // extra clip needed, and it is undone straight after the fill.
        const bool round = radius > 0 && !masks;
        if (round) {
            canvas.save();
            canvas.addRoundedRect(b, radius);
            canvas.clip();
        }
        canvas.fillGradient(b, colors, {b.midX(), b.minY()}, {b.midX(), b.maxY()});
        if (round) canvas.restore();
    }

    view.draw(canvas, b);
    for (const auto& child : view.subviews()) {
        // Children are culled only under a masking parent; without a clip they may draw outside
        // the bounds.
        if (masks && outside(*child, b)) continue;
        walk(*child, canvas, animating);
    }
    view.drawOverlay(canvas, b);

    if (const double width = layer.borderWidth(); width > 0) {
        canvas.setStrokeColor(layer.borderColor());
        canvas.setLineWidth(width);
        // The stroke is inset by half its width so it lies wholly inside the bounds, and the
        // corner radius shrinks to match.
        const Rect inner{b.origin.x + width / 2, b.origin.y + width / 2, b.size.width - width, b.size.height - width};
        if (radius > 0)
            canvas.addRoundedRect(inner, std::max(0.0, radius - width / 2));
        else
            canvas.addRect(inner);
        canvas.strokePath();
    }
    canvas.restore();
}

} // namespace

bool Compositor::paint(View& view, Canvas& canvas) {
    bool animating = false;
    walk(view, canvas, animating);
    return animating;
}

bool Compositor::paintWindow(Window& window, Canvas& canvas) {
    window.layoutIfNeeded();
    const bool animating = paint(window, canvas);
    window.didPaint(animating);
    return animating;
}

bool Compositor::paintScreen(Canvas& canvas) {
    // Cleared before painting, so a window shown or hidden during the paint marks the screen
    // again.
    screenChanged = false;
    bool animating = false;
    for (const auto& window : Application::shared().windows())
        if (paintWindow(*window, canvas)) animating = true;
    // The keyboard lies over every window, where the screens made room for it.
    Keyboard::shared().draw(canvas);
    return animating;
}

bool Compositor::needsPaint() {
    if (screenChanged) return true;
    for (const auto& window : Application::shared().windows())
        if (window->needsPaint()) return true;
    return false;
}

void Compositor::noteScreenChanged() { screenChanged = true; }

} // namespace ui
