#include "app/AppScenes.h"

#include "shell/QVShellScenes.h"
#include "shell/access/QVAccessScenes.h"
#include "screens/more/QVMoreScenes.h"

void registerAppScenes() {
    registerShellScenes();
    // The access screens, with the maker of the unlock screen shown on
    // return from the background.
    registerAccessScenes();
    // Later layers register here, in layer order: screens/invest,
    // screens/account.
    registerMoreScenes();
}
