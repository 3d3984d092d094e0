/*
 * Registers a factory with the storyboard system for each screen of the more tab and the account
 * centre, along with the push segues between those screens. Each segue names a source scene, a
 * segue identifier and a destination identifier. The segue identifier has to match the string the
 * source screen passes to performSegue. These registrations must be in place before any of these
 * screens is requested from a storyboard.
 */
#include "screens/more/QVMoreScenes.h"

#include "platform/ui/Storyboard.h"
#include "screens/more/QVFriendListController.h"
#include "screens/more/QVMessageController.h"
#include "screens/more/QVMoreController.h"
#include "screens/more/QVMyInviteController.h"
#include "screens/more/QVNoticeController.h"
#include "screens/more/QVPointController.h"
#include "screens/more/QVPointShopController.h"
#include "shell/QVStoryboardLoader.h"

#include <memory>

namespace {

constexpr const char* kStoryboard = "more";
constexpr const char* kPointShop = "pointshop";
constexpr const char* kFriendList = "friendlist";

// Each request builds a new Screen with make_shared, so every controller is held by a shared
// pointer from the start.
template <class Screen>
void scene(const char* storyboard, const char* identifier) {
    ui::Storyboard::registerViewController(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

} // namespace

void registerMoreScenes() {
    scene<QVMoreController>(QVStoryboardLoader::more.storyboard, QVStoryboardLoader::more.identifier);
    scene<QVNoticeController>(kStoryboard, "notice");
    // The notice and message pushes start from the more screen's identifier, registered under this
    // file's storyboard name. Each segue and its destination share one name.
    ui::Storyboard::registerSegue(kStoryboard, QVStoryboardLoader::more.identifier, "notice", "notice",
                                  ui::StoryboardSegue::Kind::push);
    scene<QVMessageController>(kStoryboard, "message");
    ui::Storyboard::registerSegue(kStoryboard, QVStoryboardLoader::more.identifier, "message", "message",
                                  ui::StoryboardSegue::Kind::push);
    // The points screen opened from the account page, and the shop it links to.
    scene<QVPointController>(QVStoryboardLoader::point.storyboard, QVStoryboardLoader::point.identifier);
    scene<QVPointShopController>(QVStoryboardLoader::point.storyboard, kPointShop);
    // The segue name comes from the point screen's own constant, so performSegue there and this
    // registration cannot drift apart; kPointShop only names the destination scene.
    ui::Storyboard::registerSegue(QVStoryboardLoader::point.storyboard, QVStoryboardLoader::point.identifier,
                                  QVPointController::shopSegue, kPointShop, ui::StoryboardSegue::Kind::push);
    // The invitation of friends opened from the account page, and the
    // friend list it links to.
    scene<QVMyInviteController>(QVStoryboardLoader::invite.storyboard, QVStoryboardLoader::invite.identifier);
    scene<QVFriendListController>(QVStoryboardLoader::invite.storyboard, kFriendList);
    // This mirrors the point registration: the invite screen's friendListSegue leads to the scene
    // registered as kFriendList.
    ui::Storyboard::registerSegue(QVStoryboardLoader::invite.storyboard, QVStoryboardLoader::invite.identifier,
                                  QVMyInviteController::friendListSegue, kFriendList, ui::StoryboardSegue::Kind::push);
}
