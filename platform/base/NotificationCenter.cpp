/*
 * Keeps a mutex-guarded list of named registrations, each with a weak observer, a handler and a
 * removed flag. post() copies the matching registrations under the lock and calls their handlers
 * outside it, so a handler may add, remove or post again. Before each call it checks the flag
 * under the lock, skipping registrations removed meanwhile. Registrations whose observer has
 * expired are dropped at the next post.
 */
#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::add(const void* key, std::weak_ptr<const void> observer, std::string name,
                             Handler handler) {
    // Shared so that a delivery's snapshot can outlive the registration's erasure from the list
    // and still read its flag.
    auto registration =
        std::make_shared<Registration>(Registration{key, std::move(observer), std::move(name), std::move(handler)});
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

void NotificationCenter::remove(const void* key, const std::string_view* name) {
    std::lock_guard lock(mutex_);
    for (auto& r : registrations_)
        if (r->key == key && (!name || r->name == *name)) r->removed = true;
    std::erase_if(registrations_, [](const auto& r) { return r->removed; });
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(registrations_, [](const auto& r) { return r->observer.expired(); });
        for (const auto& r : registrations_)
            if (r->name == notification.name) targets.push_back(r);
    }
    for (const auto& r : targets) {
        std::shared_ptr<const void> alive;
        {
            std::lock_guard lock(mutex_);
            if (r->removed) continue;
            // The locked pointer keeps the observer alive while its handler runs, even if its last
            // outside owner drops it meanwhile.
            alive = r->observer.lock();
        }
        if (alive) r->handler(notification);
    }
}

void NotificationCenter::post(std::string name, ObjectPtr object, Dictionary userInfo) {
    post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(), [name](const auto& r) {
        // Expired observers not yet pruned by a post are left out of the count.
        return r->name == name && !r->observer.expired();
    }));
}

} // namespace base
