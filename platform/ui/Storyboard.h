#pragma once

#include "platform/ui/StoryboardSegue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class ViewController;

// A storyboard: the screens of one named group, each made by a factory
// under its identifier, an initial screen, and the segues that lead from a
// screen (by the screen's identifier) to another (by the segue's
// identifier). The screens register themselves; the registry belongs to
// the main thread. Unknown names and identifiers are logged and answer
// null.
class Storyboard {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    struct Segue {
        std::string destination; // identifier in the same storyboard
        StoryboardSegue::Kind kind;
    };

    // Registration (a second registration of the same key replaces the first).
    static void registerViewController(const std::string& storyboard, const std::string& identifier, Factory factory);
    static void registerInitialViewController(const std::string& storyboard, const std::string& identifier);
    static void registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                              const std::string& segueIdentifier, const std::string& destinationIdentifier,
                              StoryboardSegue::Kind kind);
    // Forgets every registration (tests).
    static void resetForTesting();

    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);

    const std::string& name() const { return name_; }
    // A new controller, which remembers this storyboard and its identifier.
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitialViewController() const;
    std::optional<Segue> segue(const std::string& sourceIdentifier, const std::string& segueIdentifier) const;

    explicit Storyboard(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

} // namespace ui
