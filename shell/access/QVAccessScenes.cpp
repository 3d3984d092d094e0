#include "shell/access/QVAccessScenes.h"

#include "shell/access/QVPatternLockController.h"

#include "shell/QVPatternLockFactory.h"
#include "platform/ui/Window.h"

void registerAccessScenes() {
    QVPatternLockFactory::setFactory([](const std::shared_ptr<ui::Window>& window) -> std::shared_ptr<ui::ViewController> {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(QVPatternLockController::typeUnlock);
        lock->setWindow(window);
        return lock;
    });
}
