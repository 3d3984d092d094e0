#include "app/AppScenes.h"

#include "screens/account/QVAccountScenes.h"
#include "shell/QVShellScenes.h"
#include "shell/access/QVAccessScenes.h"

void registerAppScenes() {
    registerShellScenes();
    // The access screens, with the maker of the unlock screen shown on
    // return from the background.
    registerAccessScenes();
    // The screens, in layer order: invest, trade, account, more.
    registerAccountScenes();
}
