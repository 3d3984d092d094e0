#include "shell/access/QVAccessScenes.h"

#include "shell/access/QVAuthentication.h"
#include "shell/access/QVPatternLockController.h"

#include "shell/QVPatternLockFactory.h"
#include "shell/QVStoryboardLoader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

void registerAccessScenes() {
    QVPatternLockFactory::setFactory([](const std::shared_ptr<ui::Window>& window) -> std::shared_ptr<ui::ViewController> {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(QVPatternLockController::typeUnlock);
        lock->setWindow(window);
        return lock;
    });
    ui::Storyboard::registerViewController(QVStoryboardLoader::authentication.storyboard,
                                           QVStoryboardLoader::authentication.identifier,
                                           [] { return std::make_shared<QVAuthentication>(); });
}
