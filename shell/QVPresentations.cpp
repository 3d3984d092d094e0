/*
 * Opens and closes modal flows. Each opener resolves its presenter through presenterOf and loads
 * the scene. When the screen is an IQVTypedScreen or IQVChargeScreen, the opener sets its inputs,
 * then hands off to present, which checks that the presentation took.
 */
#include "shell/QVPresentations.h"

#include "platform/ui/NavigationController.h"
#include "shell/IQVChargeScreen.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"

namespace {

// A screen inside a navigation controller presents from that controller, so the flow covers the
// whole stack; a screen without one presents itself.
ui::ViewController& presenterOf(ui::ViewController& from) {
    if (auto nav = from.navigationController()) return *nav;
    return from;
}

} // namespace

std::shared_ptr<ui::ViewController> QVPresentations::present(ui::ViewController& presenter,
                                                             std::shared_ptr<ui::ViewController> controller) {
    if (!controller) return nullptr;
    presenter.presentViewController(controller, true);
    // The presenter may refuse, for example while it already presents something; comparing its
    // presentedViewController afterwards detects that and answers null.
    return presenter.presentedViewController() == controller ? controller : nullptr;
}

bool QVPresentations::dismissOwnFlow(ui::ViewController& member) {
    if (member.presentedViewController()) return false;
    member.dismissViewController(true);
    return true;
}

std::shared_ptr<ui::ViewController> QVPresentations::presentInFlow(ui::ViewController& from,
                                                                   std::shared_ptr<ui::ViewController> screen) {
    if (!screen) return nullptr;
    return present(presenterOf(from), std::make_shared<QVNavigationController>(std::move(screen)));
}

std::shared_ptr<ui::ViewController> QVPresentations::presentLogin(ui::ViewController& from) {
    return present(presenterOf(from), QVStoryboardLoader::loadViewController(QVStoryboardLoader::loginNav));
}

std::shared_ptr<ui::ViewController> QVPresentations::presentAuthentication(ui::ViewController& from) {
    auto screen = QVStoryboardLoader::loadViewController(QVStoryboardLoader::authentication);
    if (!screen) return nullptr;
    if (auto typed = std::dynamic_pointer_cast<IQVTypedScreen>(screen)) typed->setType(kAuthenticationFromProduct);
    return presentInFlow(from, screen);
}

std::shared_ptr<ui::ViewController> QVPresentations::presentCharge(ui::ViewController& from,
                                                                   std::optional<std::int64_t> chargeMoneyCents) {
    auto screen = QVStoryboardLoader::loadViewController(QVStoryboardLoader::charge);
    if (!screen) return nullptr;
    // A charge screen takes both type 2 and the amount, the amount only when given. A screen that
    // knows only a type still gets 2. Any other screen is presented without inputs.
    if (auto charge = std::dynamic_pointer_cast<IQVChargeScreen>(screen)) {
        charge->setType(kChargeFromConfirmation);
        if (chargeMoneyCents) charge->setChargeMoney(*chargeMoneyCents);
    } else if (auto typed = std::dynamic_pointer_cast<IQVTypedScreen>(screen)) {
        typed->setType(kChargeFromConfirmation);
    }
    return presentInFlow(from, screen);
}
