/*
 * Registers a factory for each account screen under the "account" storyboard, then the account
 * page's push segues. Asking that storyboard for a registered identifier then builds the matching
 * controller.
 */
#include "screens/account/QVAccountScenes.h"

#include "platform/ui/Storyboard.h"
#include "screens/account/QVAccountController.h"
#include "screens/account/QVCashController.h"
#include "screens/account/QVChargeController.h"
#include "screens/account/QVFundsFlowController.h"
#include "screens/account/QVRedEnvelopeController.h"
#include "shell/QVStoryboardLoader.h"

#include <memory>

namespace {

constexpr const char* kStoryboard = "account";

// Each registration gives the storyboard a factory that makes a fresh screen on every request, so
// no screen instance is shared between presentations.
template <class Screen>
void scene(const char* identifier) {
    ui::Storyboard::registerViewController(kStoryboard, identifier, [] { return std::make_shared<Screen>(); });
}

} // namespace

void registerAccountScenes() {
    scene<QVAccountController>(QVStoryboardLoader::account.identifier);
    scene<QVFundsFlowController>("fundsflow");
    scene<QVChargeController>(QVStoryboardLoader::charge.identifier);
    scene<QVCashController>("cash");
    scene<QVRedEnvelopeController>("redenvelope");

    // The account page's segues, each to the scene of the same identifier.
    for (const char* segue : {"my_invest", "my_attorn", "fundsflow", "redenvelope", "point", "invite", "charge", "cash",
                              "authentication"}) {
        // Every segue starts from the account page and is pushed onto that page's navigation.
        ui::Storyboard::registerSegue(kStoryboard, QVStoryboardLoader::account.identifier, segue, segue,
                                      ui::StoryboardSegue::Kind::push);
    }
}
