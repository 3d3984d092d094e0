#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace base {

struct Notification {
    std::string name;
    ObjectPtr object;
    Dictionary userInfo;
};

// Named notifications, posted synchronously on the caller's thread and
// delivered to the observers of that name in registration order. Observers
// are held weakly: one that is destroyed or removed, also during a delivery,
// gets nothing more.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `observer` only identifies the registration and tells whether it is
    // still alive; the centre never keeps it alive.
    void addObserver(const std::shared_ptr<const void>& observer, std::string name, Handler handler);
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, std::string name,
                     void (T::*method)(const Notification&)) {
        std::weak_ptr<T> weak = observer;
        addObserver(std::static_pointer_cast<const void>(observer), std::move(name),
                    [weak, method](const Notification& n) {
                        if (auto self = weak.lock()) ((*self).*method)(n);
                    });
    }

    // Removes every registration of the observer, or those of one name.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name);

    void post(const Notification& notification);
    void post(std::string name, ObjectPtr object = nullptr, Dictionary userInfo = {});

    std::size_t observerCount(std::string_view name) const;

private:
    struct Registration {
        const void* key;
        std::weak_ptr<const void> observer;
        std::string name;
        Handler handler;
        bool removed = false; // guarded by mutex_
    };

    void removeIf(const std::function<bool(const Registration&)>& match);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace base
