/*
 * Resolves libcurl's entry points from libcurl.so.4 at run time and runs its global set-up once
 * per process. The outcome of the first load, success or failure, is cached in a function-local
 * static and handed back on every later call.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/base/SharedLibrary.h"

#include <optional>

namespace net {
namespace {

struct Loaded {
    std::optional<CurlLibrary> functions;
    std::string error;
};

Loaded loadOnce() {
    base::SharedLibrary library("libcurl.so.4");
    CurlLibrary curl;
    // curl_global_init goes into a local, since only this function calls it.
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain of && stops at the first symbol that cannot be resolved and leaves the later
    // pointers null; the struct is then discarded.
    const bool complete =
        library.resolve(globalInit, "curl_global_init") && library.resolve(curl.easyInit, "curl_easy_init") &&
        library.resolve(curl.easySetopt, "curl_easy_setopt") &&
        library.resolve(curl.easyGetinfo, "curl_easy_getinfo") &&
        library.resolve(curl.easyReset, "curl_easy_reset") &&
        library.resolve(curl.easyCleanup, "curl_easy_cleanup") &&
        library.resolve(curl.easyStrerror, "curl_easy_strerror") &&
        library.resolve(curl.multiInit, "curl_multi_init") &&
        library.resolve(curl.multiSetopt, "curl_multi_setopt") &&
        library.resolve(curl.multiAddHandle, "curl_multi_add_handle") &&
        library.resolve(curl.multiRemoveHandle, "curl_multi_remove_handle") &&
        library.resolve(curl.multiPerform, "curl_multi_perform") &&
        library.resolve(curl.multiInfoRead, "curl_multi_info_read") &&
        library.resolve(curl.multiPoll, "curl_multi_poll") &&
        library.resolve(curl.multiWakeup, "curl_multi_wakeup") &&
        library.resolve(curl.multiCleanup, "curl_multi_cleanup") &&
        library.resolve(curl.shareInit, "curl_share_init") &&
        library.resolve(curl.shareSetopt, "curl_share_setopt") &&
        library.resolve(curl.shareCleanup, "curl_share_cleanup") &&
        library.resolve(curl.slistAppend, "curl_slist_append") &&
        library.resolve(curl.slistFreeAll, "curl_slist_free_all");
    if (!complete) return {std::nullopt, "libcurl cannot be loaded: " + library.error()};
    // Its global set-up (which loads the TLS library's tables) is done
    // once, before any handle is made.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return {std::nullopt, "libcurl cannot be set up (error " + std::to_string(code) + ")"};
    }
    return {curl, {}};
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& error) {
    // A function-local static is initialised once even with concurrent callers, so libcurl is
    // never loaded twice.
    static const Loaded loaded = loadOnce();
    error = loaded.error;
    // Points into the static, so the pointer stays valid for the rest of the process.
    return loaded.functions ? &*loaded.functions : nullptr;
}

} // namespace net
