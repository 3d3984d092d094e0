/*
 * Keeps one process-wide map from nib names to factories; registering a name again replaces its
 * factory. Instantiating looks the name up and calls its factory with the owner.
 */
#include "platform/ui/Nib.h"

#include "platform/base/PlatformLog.h"

#include <map>

namespace ui {
namespace {

// A function-local static is built on first use, whatever order other statics start in.
std::map<std::string, Nib::Factory>& nibs() {
    static std::map<std::string, Nib::Factory> registered;
    return registered;
}

} // namespace

void Nib::registerNib(const std::string& name, Factory factory) { nibs()[name] = std::move(factory); }

bool Nib::exists(const std::string& name) { return nibs().contains(name); }

std::vector<base::ObjectPtr> Nib::instantiate(const std::string& name, const base::ObjectPtr& owner) {
    auto it = nibs().find(name);
    // An empty factory is treated like a missing name.
    if (it == nibs().end() || !it->second) {
        base::PlatformLog::error("Could not load the nib named '" + name + "'");
        return {};
    }
    // If the factory re-registered its own name, the copy keeps the running function alive while
    // the map entry is replaced.
    const auto factory = it->second; // the factory may register nibs of its own
    return factory(owner);
}

void Nib::resetForTesting() { nibs().clear(); }

} // namespace ui
