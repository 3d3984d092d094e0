#include "app/AppScenes.h"

#include "shell/QVShellScenes.h"

void registerAppScenes() {
    registerShellScenes();
    // Later layers register here, in layer order: shell/access (with
    // QVPatternLockFactory::setFactory), screens/invest, screens/account.
}
