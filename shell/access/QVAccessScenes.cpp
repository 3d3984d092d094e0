/*
 * Registers the access screens with the storyboard registry, each by storyboard name and
 * identifier with a creator that makes a fresh screen, together with the push segues that lead
 * from one to the next. It also sets the unlock-screen maker used by the pattern-lock factory.
 */
#include "shell/access/QVAccessScenes.h"

#include "shell/access/QVAuthentication.h"
#include "shell/access/QVDoResetController.h"
#include "shell/access/QVLoginController.h"
#include "shell/access/QVPatternLockController.h"
#include "shell/access/QVRegistController.h"
#include "shell/access/QVResetController.h"

#include "shell/QVPatternLockFactory.h"
#include "shell/QVStoryboardLoader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace {

template <class Screen>
void registerScreen(const char* storyboard, const char* identifier) {
    // Each lookup gets a new default-constructed Screen.
    ui::Storyboard::registerViewController(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

// The storyboard "login": the login screen, and the registration and the
// two reset steps that it leads to.
void registerLoginStoryboard() {
    using Kind = ui::StoryboardSegue::Kind;
    // The login screen's storyboard and identifier come from the loader; the other three screens
    // use fixed identifiers in the same storyboard.
    const auto& login = QVStoryboardLoader::login;
    registerScreen<QVLoginController>(login.storyboard, login.identifier);
    registerScreen<QVRegistController>(login.storyboard, "regist");
    registerScreen<QVResetController>(login.storyboard, "reset");
    registerScreen<QVDoResetController>(login.storyboard, "do_reset");
    // The destination identifiers of these segues must match those registered above.
    ui::Storyboard::registerSegue(login.storyboard, login.identifier, QVLoginController::registSegue, "regist",
                                  Kind::push);
    ui::Storyboard::registerSegue(login.storyboard, login.identifier, QVLoginController::forgotSegue, "reset",
                                  Kind::push);
    ui::Storyboard::registerSegue(login.storyboard, "reset", QVResetController::resetSegue, "do_reset", Kind::push);
}

} // namespace

void registerAccessScenes() {
    registerLoginStoryboard();
    // Each call makes a new unlock-type pattern lock tied to the window passed in.
    QVPatternLockFactory::setFactory([](const std::shared_ptr<ui::Window>& window) -> std::shared_ptr<ui::ViewController> {
        auto lock = std::make_shared<QVPatternLockController>();
        lock->setPatternLockType(QVPatternLockController::typeUnlock);
        lock->setWindow(window);
        return lock;
    });
    ui::Storyboard::registerViewController(QVStoryboardLoader::authentication.storyboard,
                                           QVStoryboardLoader::authentication.identifier,
                                           [] { return std::make_shared<QVAuthentication>(); });
}
