#include "screens/invest/QVInvestScenes.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Storyboard.h"
#include "screens/invest/QVHomeController.h"
#include "screens/invest/QVInvestController.h"
#include "screens/invest/QVInvestDetailController.h"
#include "screens/invest/QVMyInvestController.h"
#include "screens/invest/QVProjectInstructionController.h"
#include "shell/QVPlaceholderController.h"
#include "shell/QVStoryboardLoader.h"

namespace {

constexpr const char* kInvest = "invest";

// A scene that a later layer fills; until then a placeholder under the
// title of that key.
void placeholder(const char* storyboard, const char* identifier, const char* titleKey) {
    const std::string name = storyboard, id = identifier, key = titleKey;
    ui::Storyboard::registerViewController(name, id, [=] {
        return std::make_shared<QVPlaceholderController>(name, id, base::localized(key));
    });
}

} // namespace

void registerInvestScenes() {
    const auto home = QVStoryboardLoader::home;
    ui::Storyboard::registerViewController(home.storyboard, home.identifier,
                                           [] { return std::make_shared<QVHomeController>(); });
    const auto invest = QVStoryboardLoader::invest;
    ui::Storyboard::registerViewController(invest.storyboard, invest.identifier,
                                           [] { return std::make_shared<QVInvestController>(); });

    const auto detail = QVStoryboardLoader::investDetail;
    ui::Storyboard::registerViewController(detail.storyboard, detail.identifier,
                                           [] { return std::make_shared<QVInvestDetailController>(); });
    ui::Storyboard::registerViewController(kInvest, QVInvestDetailController::instructionScene,
                                           [] { return std::make_shared<QVProjectInstructionController>(); });
    ui::Storyboard::registerViewController(QVStoryboardLoader::account.storyboard, kMyInvest,
                                           [] { return std::make_shared<QVMyInvestController>(); });

    // The product list's segues: a loan to its detail, a debt to the
    // transfer detail.
    using Kind = ui::StoryboardSegue::Kind;
    ui::Storyboard::registerSegue(kInvest, invest.identifier, QVInvestController::segueShowInvestDetail,
                                  QVStoryboardLoader::investDetail.identifier, Kind::push);
    ui::Storyboard::registerSegue(kInvest, invest.identifier, QVInvestController::segueShowAttornDetail,
                                  kAttornDetail, Kind::push);

    // The product detail's: an amount that passed the checks to the
    // confirmation, an instruction row to its text.
    ui::Storyboard::registerSegue(kInvest, detail.identifier, QVInvestDetailController::segueInvestConfirm,
                                  kInvestConfirm, Kind::push);
    ui::Storyboard::registerSegue(kInvest, detail.identifier, QVInvestDetailController::segueShowProjectInstruction,
                                  QVInvestDetailController::instructionScene, Kind::push);

    // The screens of the transfer and confirmation layer, reached from here.
    placeholder(kInvest, kAttornDetail, "str_title_invest");
    placeholder(kInvest, kInvestConfirm, "str_invest_confirm_info");
}
