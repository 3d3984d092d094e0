/*
 * Keeps the request numbers a screen still awaits and matches each notice to them by the
 * key_request number in its user info.
 */
#include "core/foundation/QVOwnRequests.h"

#include "core/foundation/QVNotificationKey.h"
#include "platform/base/NotificationCenter.h"

#include <algorithm>
#include <string>

std::uint64_t QVOwnRequests::requestOf(const base::Notification& notification) {
    const std::int64_t request = base::valueFor(notification.userInfo, QVNotificationKey::key_request).toInt(0);
    // A missing, zero or negative number all become 0. sent never stores 0, so take and answers
    // never match such a notice.
    return request > 0 ? static_cast<std::uint64_t>(request) : 0;
}

void QVOwnRequests::sent(std::uint64_t request) {
    // A number sent twice is kept twice, and each take removes one copy.
    if (request != 0) requests_.push_back(request);
}

bool QVOwnRequests::take(const base::Notification& notification) {
    const auto it = std::find(requests_.begin(), requests_.end(), requestOf(notification));
    if (it == requests_.end()) return false;
    requests_.erase(it);
    return true;
}

bool QVOwnRequests::answers(const base::Notification& notification) const {
    const std::uint64_t request = requestOf(notification);
    return request != 0 && std::find(requests_.begin(), requests_.end(), request) != requests_.end();
}
