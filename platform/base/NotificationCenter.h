#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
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
    // still alive; the centre never keeps it alive. An observer is known by
    // its whole object, so it may be removed through any of its types.
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, std::string name, Handler handler) {
        add(identity(observer.get()), observer, std::move(name), std::move(handler));
    }
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, std::string name,
                     void (T::*method)(const Notification&)) {
        std::weak_ptr<T> weak = observer;
        addObserver(observer, std::move(name), [weak, method](const Notification& n) {
            if (auto self = weak.lock()) ((*self).*method)(n);
        });
    }

    // Removes every registration of the observer, or those of one name.
    template <class T>
    void removeObserver(const T* observer) {
        remove(identity(observer), nullptr);
    }
    template <class T>
    void removeObserver(const T* observer, std::string_view name) {
        remove(identity(observer), &name);
    }

    // The address that stands for an object: its most derived object's when
    // the type is polymorphic, so that a base and a derived pointer to one
    // object (whose addresses differ under multiple inheritance) name it alike.
    template <class T>
    static const void* identity(const T* object) {
        if constexpr (std::is_polymorphic_v<T>) return object ? dynamic_cast<const void*>(object) : nullptr;
        else return object;
    }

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

    void add(const void* key, std::weak_ptr<const void> observer, std::string name, Handler handler);
    void remove(const void* key, const std::string_view* name);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace base
