/*
 * Keeps the process-wide pre-check in a function-local slot guarded by one mutex. shared() builds
 * a SystemHttpsPreCheck over the shared HTTP client on first use or after setShared(nullptr);
 * setShared() replaces it.
 */
#include "platform/ui/loading/HttpsPreCheck.h"

#include "platform/net/HttpClient.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"

#include <mutex>

namespace ui {
namespace {

std::mutex preCheckMutex;
std::shared_ptr<HttpsPreCheck>& preCheckSlot() {
    static std::shared_ptr<HttpsPreCheck> service;
    return service;
}

} // namespace

std::shared_ptr<HttpsPreCheck> HttpsPreCheck::shared() {
    std::lock_guard lock(preCheckMutex);
    auto& service = preCheckSlot();
    if (!service) service = std::make_shared<SystemHttpsPreCheck>(net::HttpClient::shared());
    return service;
}

void HttpsPreCheck::setShared(std::shared_ptr<HttpsPreCheck> service) {
    std::lock_guard lock(preCheckMutex);
    preCheckSlot() = std::move(service);
}

} // namespace ui
