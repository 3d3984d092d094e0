#include "screens/invest/QVInvestScenes.h"

#include "platform/ui/Storyboard.h"
#include "screens/invest/QVHomeController.h"
#include "shell/QVStoryboardLoader.h"

void registerInvestScenes() {
    const auto home = QVStoryboardLoader::home;
    ui::Storyboard::registerViewController(home.storyboard, home.identifier,
                                           [] { return std::make_shared<QVHomeController>(); });
}
