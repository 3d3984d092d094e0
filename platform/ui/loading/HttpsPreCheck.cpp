#include "platform/ui/loading/HttpsPreCheck.h"

#include "platform/net/HttpClient.h"
#include "platform/ui/loading/SystemHttpsPreCheck.h"

#include <mutex>

namespace ui {
namespace {

std::mutex sharedMutex;
std::shared_ptr<HttpsPreCheck>& sharedSlot() {
    static std::shared_ptr<HttpsPreCheck> service;
    return service;
}

} // namespace

std::shared_ptr<HttpsPreCheck> HttpsPreCheck::shared() {
    std::lock_guard lock(sharedMutex);
    auto& service = sharedSlot();
    if (!service) service = std::make_shared<SystemHttpsPreCheck>(net::HttpClient::shared());
    return service;
}

void HttpsPreCheck::setShared(std::shared_ptr<HttpsPreCheck> service) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(service);
}

} // namespace ui
