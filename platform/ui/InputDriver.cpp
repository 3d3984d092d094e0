#include "platform/ui/InputDriver.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ui {

Point InputDriver::toScreen(const View& view, Point point) {
    const Point inWindow = view.convertPointTo(point, nullptr);
    const Window* window = view.window();
    if (!window) return inWindow;
    const Rect f = window->frame();
    return {inWindow.x + f.origin.x - window->bounds().origin.x, inWindow.y + f.origin.y - window->bounds().origin.y};
}

std::shared_ptr<View> InputDriver::tapScreen(Point screenPoint) {
    auto window = Application::shared().windowForTouch(screenPoint);
    if (!window) return nullptr;
    const Point p = window->convertFromScreen(screenPoint);
    auto hit = window->hitTest(p);
    window->touchDown(p);
    window->touchUp(p);
    return hit;
}

bool InputDriver::tapAt(const View& view, Point point) {
    auto hit = tapScreen(toScreen(view, point));
    return hit && hit->isDescendantOf(view);
}

bool InputDriver::tap(const View& view) {
    Rect visible = view.bounds();
    if (const Window* window = view.window()) {
        // The centre of the part of the view that lies inside its window.
        const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
        const Rect wb = window->bounds();
        const double x0 = std::max(inWindow.minX(), wb.minX()), x1 = std::min(inWindow.maxX(), wb.maxX());
        const double y0 = std::max(inWindow.minY(), wb.minY()), y1 = std::min(inWindow.maxY(), wb.maxY());
        if (x0 < x1 && y0 < y1) {
            const Point centre = view.convertPointFrom({(x0 + x1) / 2, (y0 + y1) / 2}, nullptr);
            return tapAt(view, centre);
        }
    }
    return tapAt(view, visible.center());
}

void InputDriver::dragScreen(const std::vector<Point>& path) {
    if (path.empty()) return;
    auto window = Application::shared().windowForTouch(path.front());
    if (!window) return;
    window->touchDown(window->convertFromScreen(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) window->touchMove(window->convertFromScreen(path[i]));
    window->touchUp(window->convertFromScreen(path.back()));
}

void InputDriver::drag(const View& view, const std::vector<Point>& path) {
    std::vector<Point> onScreen;
    onScreen.reserve(path.size());
    for (const Point& p : path) onScreen.push_back(toScreen(view, p));
    dragScreen(onScreen);
}

} // namespace ui
