#pragma once

#include "platform/base/NotificationCenter.h"

#include <memory>
#include <string>
#include <string_view>

// Posts the app's notifications on the default notification centre and
// subscribes observers to them. Delivery is synchronous, on the posting
// thread (the main thread for every notification of the app). Observers are
// held weakly and never kept alive by a registration.
class QVNotificationHelper {
public:
    using Handler = base::NotificationCenter::Handler;

    static void notify(std::string_view name, base::ObjectPtr result);
    static void notify(std::string_view name, base::ObjectPtr result, base::Dictionary userInfo);

    // Calls `selector` on the observer for every post of `name`, whoever posts it.
    template <class T>
    static void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(const base::Notification&),
                            std::string_view name) {
        addObserver(observer, bind(observer, selector), name);
    }
    template <class T>
    static void addObserver(const std::shared_ptr<T>& observer, Handler handler, std::string_view name) {
        base::NotificationCenter::defaultCenter().addObserver(observer, std::string(name), std::move(handler));
    }

    // The same, for posts whose object is `sender` only (every post when
    // `sender` is null). A sender that is gone matches nothing.
    template <class T>
    static void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(const base::Notification&),
                            std::string_view name, const base::ObjectPtr& sender) {
        addObserver(observer, bind(observer, selector), name, sender);
    }
    template <class T>
    static void addObserver(const std::shared_ptr<T>& observer, Handler handler, std::string_view name,
                            const base::ObjectPtr& sender) {
        addObserver(observer, fromSender(std::move(handler), sender), name);
    }

    // Removes every registration of the observer, whatever its name and
    // whichever of its types it was registered or is removed as.
    template <class T>
    static void removeObserver(const T* observer) {
        base::NotificationCenter::defaultCenter().removeObserver(observer);
    }

private:
    // The handler called only for posts whose object is `sender` (unchanged
    // when `sender` is null).
    static Handler fromSender(Handler handler, const base::ObjectPtr& sender);

    template <class T>
    static Handler bind(const std::shared_ptr<T>& observer, void (T::*selector)(const base::Notification&)) {
        std::weak_ptr<T> weak = observer;
        return [weak, selector](const base::Notification& notification) {
            if (auto self = weak.lock()) ((*self).*selector)(notification);
        };
    }
};
