#include "app/AppScenes.h"

#include "platform/ui/Window.h"
#include "screens/invest/QVInvestScenes.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVPatternLockFactory.h"
#include "shell/QVShellScenes.h"
#include "shell/access/QVPatternLockController.h"

void registerAppScenes() {
    registerShellScenes();
    // The unlock screen shown on return from the background.
    QVPatternLockFactory::setFactory([](const std::shared_ptr<ui::Window>& window) {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(QVPatternLockController::typeUnlock);
        lock->setWindow(window);
        if (auto app = QVAppDelegate::getInstance()) lock->setUserModel(app->getUserModel());
        return std::static_pointer_cast<ui::ViewController>(lock);
    });
    // Later layers register here, in layer order: the access screens,
    // screens/invest, screens/account.
    registerInvestScenes();
}
