#pragma once

#include <string>

namespace base {

// A system library opened while the program runs rather than when it
// starts: loading a library with a large tree of dependencies is a good
// part of a process's start, so one that is needed only later, or on
// another thread, is opened there. It stays loaded for the life of the
// process, so the functions taken from it never dangle.
class SharedLibrary {
public:
    // Opens the library by its versioned name ("libcurl.so.4").
    explicit SharedLibrary(const char* soname);

    bool loaded() const { return handle_ != nullptr; }
    // Why the library or the last function asked for is missing.
    const std::string& error() const { return error_; }

    // Looks `name` up in the library and its dependencies; false (and
    // error() says why) when it is missing.
    template <typename Function> bool resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace base
