/*
 * Wraps dlopen and dlsym, storing in error_ the loader's own reason, or a fallback naming the
 * library or symbol, whenever either call fails.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace base {

SharedLibrary::SharedLibrary(const char* soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? reason : std::string(soname) + " cannot be opened";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    // Clears any earlier loader message, so the dlerror() below describes only this lookup.
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) {
        const char* reason = dlerror();
        error_ = reason ? reason : std::string(name) + " is missing";
    }
    return found;
}

} // namespace base
