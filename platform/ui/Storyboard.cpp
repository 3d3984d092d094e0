/*
 * Keeps every storyboard's registrations in one process-wide map keyed by storyboard name, built
 * on first use. Registering creates a board for the name implicitly, while every lookup goes
 * through board(), which never creates one. A Storyboard object holds only its name and reads the
 * registry on each call, so registrations made after storyboardWithName are seen, and after
 * resetForTesting existing objects answer null. Each failed lookup is logged through PlatformLog
 * and answers null or nullopt.
 */
#include "platform/ui/Storyboard.h"

#include "platform/base/PlatformLog.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <utility>

namespace ui {
namespace {

struct Registry {
    struct Board {
        std::map<std::string, Storyboard::Factory> factories;
        std::string initial;
        // Keyed by the pair of source and segue identifiers, so one segue identifier can lead to
        // different screens from different sources.
        std::map<std::pair<std::string, std::string>, Storyboard::Segue> segues;
    };
    std::map<std::string, Board> boards;
};

Registry& registry() {
    static Registry r;
    return r;
}

const Registry::Board* board(const std::string& name) {
    auto it = registry().boards.find(name);
    return it == registry().boards.end() ? nullptr : &it->second;
}

} // namespace

void Storyboard::registerViewController(const std::string& storyboard, const std::string& identifier,
                                        Factory factory) {
    // operator[] creates the board on first registration; assignment replaces an earlier factory
    // under the same identifier.
    registry().boards[storyboard].factories[identifier] = std::move(factory);
}

void Storyboard::registerInitialViewController(const std::string& storyboard, const std::string& identifier) {
    // The identifier is not checked against the factories here; a missing one fails only at
    // instantiation.
    registry().boards[storyboard].initial = identifier;
}

void Storyboard::registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                               const std::string& segueIdentifier, const std::string& destinationIdentifier,
                               StoryboardSegue::Kind kind) {
    registry().boards[storyboard].segues[{sourceIdentifier, segueIdentifier}] = Segue{destinationIdentifier, kind};
}

void Storyboard::resetForTesting() { registry().boards.clear(); }

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
    // A board exists only after something has been registered under its name.
    if (!board(name)) {
        base::PlatformLog::error("Could not find a storyboard named '" + name + "'");
        return nullptr;
    }
    return std::make_shared<Storyboard>(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    // The factory is copied out of the map, so the call does not run the map's own function
    // object.
    Factory factory;
    if (const Registry::Board* b = board(name_))
        if (auto it = b->factories.find(identifier); it != b->factories.end()) factory = it->second;
    if (!factory) {
        base::PlatformLog::error("Storyboard '" + name_ + "' doesn't contain a view controller with identifier '" +
                                 identifier + "'");
        return nullptr;
    }
    auto controller = factory();
    // A factory may itself answer null; that is logged apart from a missing identifier.
    if (!controller) {
        base::PlatformLog::error("Storyboard '" + name_ + "' made no view controller for identifier '" + identifier +
                                 "'");
        return nullptr;
    }
    // The controller gets a new Storyboard object with the same name, not this one.
    controller->setStoryboard(std::make_shared<Storyboard>(name_), identifier);
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
    const Registry::Board* b = board(name_);
    // An empty initial identifier means none was ever registered.
    if (!b || b->initial.empty()) {
        base::PlatformLog::error("Storyboard '" + name_ + "' has no initial view controller");
        return nullptr;
    }
    return instantiateViewController(b->initial);
}

std::optional<Storyboard::Segue> Storyboard::segue(const std::string& sourceIdentifier,
                                                   const std::string& segueIdentifier) const {
    const Registry::Board* b = board(name_);
    if (!b) return std::nullopt;
    auto it = b->segues.find({sourceIdentifier, segueIdentifier});
    if (it == b->segues.end()) return std::nullopt;
    return it->second;
}

} // namespace ui
