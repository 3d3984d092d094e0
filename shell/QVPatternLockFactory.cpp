/*
 * Keeps one registered maker in a function-local static. makeUnlockController copies it and calls
 * it with the window, answering null while none is set.
 */
#include "shell/QVPatternLockFactory.h"

#include "platform/ui/ViewController.h"

namespace {

QVPatternLockFactory::Factory& factory() {
    static QVPatternLockFactory::Factory f;
    return f;
}

} // namespace

void QVPatternLockFactory::setFactory(Factory f) { factory() = std::move(f); }

bool QVPatternLockFactory::hasFactory() { return static_cast<bool>(factory()); }

std::shared_ptr<ui::ViewController> QVPatternLockFactory::makeUnlockController(
    const std::shared_ptr<ui::Window>& window) {
    const auto f = factory();
    return f ? f(window) : nullptr;
}
