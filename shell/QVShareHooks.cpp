/*
 * Keeps the three share hooks in one function-local static that set replaces as a whole. Each
 * forwarder copies its hook; an empty one does nothing or answers false.
 */
#include "shell/QVShareHooks.h"

namespace {

struct Hooks {
    QVShareHooks::Register registerClients;
    QVShareHooks::HandleOpenURL handleOpenURL;
    QVShareHooks::OpenURL openURL;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

} // namespace

void QVShareHooks::set(Register registerClients, HandleOpenURL handleOpenURL, OpenURL openURL) {
    hooks() = {std::move(registerClients), std::move(handleOpenURL), std::move(openURL)};
}

void QVShareHooks::registerThirdShareSDK() {
    if (const auto f = hooks().registerClients) f();
}

bool QVShareHooks::handleOpenURL(const std::string& url) {
    const auto f = hooks().handleOpenURL;
    return f && f(url);
}

bool QVShareHooks::openURL(const std::string& url, const std::string& sourceApplication) {
    const auto f = hooks().openURL;
    return f && f(url, sourceApplication);
}
