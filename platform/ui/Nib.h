#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

// Nibs by name: each one a factory that makes its top-level objects and
// connects them to an owner (for a view controller's nib: it sets the
// controller's view and outlets). The screens register their nibs; the
// registry belongs to the main thread.
class Nib {
public:
    using Factory = std::function<std::vector<base::ObjectPtr>(const base::ObjectPtr& owner)>;

    static void registerNib(const std::string& name, Factory factory);
    static bool exists(const std::string& name);
    // The nib's top-level objects in order; an unknown name is logged and
    // gives none.
    static std::vector<base::ObjectPtr> instantiate(const std::string& name, const base::ObjectPtr& owner = nullptr);
    static void resetForTesting();
};

} // namespace ui
