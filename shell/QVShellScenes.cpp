/*
 * Registers the shell's nibs and a placeholder maker for each scene, then the login flow. The
 * flow's maker loads the login scene each time it runs, so whichever maker is registered for
 * "login" / "login" by then is the one it wraps.
 */
#include "shell/QVShellScenes.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Storyboard.h"
#include "shell/QVEmptyView.h"
#include "shell/QVNavigationController.h"
#include "shell/QVPlaceholderController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVWebViewController.h"
#include "shell/views/QVInvestKeyboard.h"

#include <string>

namespace {

void placeholder(const QVStoryboardLoader::Scene& scene, const char* titleKey) {
    // The names and the key are copied into strings that the maker owns; the title is looked up
    // each time a screen is made, not at registration.
    const std::string storyboard = scene.storyboard, identifier = scene.identifier, key = titleKey;
    ui::Storyboard::registerViewController(storyboard, identifier, [=] {
        return std::make_shared<QVPlaceholderController>(storyboard, identifier, base::localized(key));
    });
}

} // namespace

void registerShellScenes() {
    QVEmptyView::registerNib();
    QVInvestKeyboard::registerNib();
    QVWebViewController::registerNib();
    placeholder(QVStoryboardLoader::home, "str_title_home");
    placeholder(QVStoryboardLoader::invest, "str_title_invest");
    placeholder(QVStoryboardLoader::account, "str_title_account");
    placeholder(QVStoryboardLoader::more, "str_titel_more");
    placeholder(QVStoryboardLoader::login, "str_login");
    placeholder(QVStoryboardLoader::authentication, "str_title_authentication");
    placeholder(QVStoryboardLoader::charge, "str_account_charge");
    placeholder(QVStoryboardLoader::investDetail, "str_title_invest");
    placeholder(QVStoryboardLoader::myInvest, "str_account_invest_record");
    placeholder(QVStoryboardLoader::myAttorn, "str_account_my_debt");
    placeholder(QVStoryboardLoader::point, "str_account_score");
    placeholder(QVStoryboardLoader::invite, "str_account_invite");
    // The login flow: the login screen inside its navigation controller.
    ui::Storyboard::registerViewController("login", "login_nav", [] {
        // A missing login scene makes the flow null rather than an empty navigation controller.
        auto login = QVStoryboardLoader::loadViewController(QVStoryboardLoader::login);
        return login ? std::make_shared<QVNavigationController>(login) : nullptr;
    });
    // Asking the storyboard "login" for its initial controller also yields the login flow.
    ui::Storyboard::registerInitialViewController("login", "login_nav");
}
