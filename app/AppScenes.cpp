#include "app/AppScenes.h"

#include "screens/account/QVAccountScenes.h"
#include "screens/invest/QVInvestScenes.h"
#include "screens/more/QVMoreScenes.h"
#include "screens/trade/QVTradeScenes.h"
#include "shell/QVShellScenes.h"
#include "shell/access/QVAccessScenes.h"

void registerAppScenes() {
    registerShellScenes();
    // The access screens, with the maker of the unlock screen shown on
    // return from the background.
    registerAccessScenes();
    registerInvestScenes();
    registerTradeScenes();
    registerAccountScenes();
    registerMoreScenes();
}
