/*
 * Registers the five trading screens as factories under their storyboard and identifier, then the
 * two push segues that link them.
 */
#include "screens/trade/QVTradeScenes.h"

#include "platform/ui/Storyboard.h"
#include "screens/trade/QVAttornConfirmController.h"
#include "screens/trade/QVAttornDetailController.h"
#include "screens/trade/QVInvestConfirmController.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVTransferApplyController.h"

namespace {

template <class Screen>
void scene(const char* storyboard, const char* identifier) {
    // Each instantiation of the identifier makes a new screen of that type.
    ui::Storyboard::registerViewController(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

void push(const char* storyboard, const char* from, const char* segue, const char* to) {
    ui::Storyboard::registerSegue(storyboard, from, segue, to, ui::StoryboardSegue::Kind::push);
}

} // namespace

void registerTradeScenes() {
    scene<QVInvestConfirmController>("invest", "invest_confirm");
    scene<QVAttornDetailController>("invest", "attorn_detail");
    scene<QVAttornConfirmController>("invest", "attorn_confirm");
    scene<QVMyAttornController>("account", "my_attorn");
    scene<QVTransferApplyController>("account", "transfer_apply");
    // The segue name comes from the controller's own constant rather than a repeated string, so a
    // renamed segue changes in one place.
    push("invest", "attorn_detail", QVAttornDetailController::segueConfirm, "attorn_confirm");
    push("account", "my_attorn", QVMyAttornController::segueTransferApply, "transfer_apply");
}
