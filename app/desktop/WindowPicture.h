#pragma once

#include <QImage>

#include <string>

namespace desktop {

class DesktopWindow;

// A picture of the window as a person sees it, web pages included, written
// as a PNG. The window is shown off the screen when it is not shown yet (the
// browser engine draws only the pages of a shown window), and Qt's loop runs
// until the pages on screen have loaded and been drawn (at most a few
// seconds).
class WindowPicture {
public:
    WindowPicture() = delete;

    static QImage take(DesktopWindow& window, double pixelRatio);
    static bool write(DesktopWindow& window, double pixelRatio, const std::string& path, std::string& error);
    // Runs Qt's loop and the kit's until the pages shown have loaded.
    static void settlePages(DesktopWindow& window);
};

} // namespace desktop
