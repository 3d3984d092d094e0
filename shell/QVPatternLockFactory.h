#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
class Window;
} // namespace ui

// How the application delegate makes the unlock screen without knowing its
// class: the access layer registers the maker at start
// (QVPatternLockFactory::setFactory), and the delegate asks for an unlock
// screen of type 0 (unlock on return to the foreground) that knows the
// app's window.
class QVPatternLockFactory {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<ui::Window>& window)>;

    QVPatternLockFactory() = delete;

    static void setFactory(Factory factory);
    static bool hasFactory();
    // Null when no maker is registered or it made nothing.
    static std::shared_ptr<ui::ViewController> makeUnlockController(const std::shared_ptr<ui::Window>& window);
};
