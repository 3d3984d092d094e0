#include "core/foundation/QVNotificationHelper.h"

void QVNotificationHelper::notify(std::string_view name, base::ObjectPtr result) {
    base::NotificationCenter::defaultCenter().post(std::string(name), std::move(result));
}

void QVNotificationHelper::notify(std::string_view name, base::ObjectPtr result, base::Dictionary userInfo) {
    base::NotificationCenter::defaultCenter().post(std::string(name), std::move(result), std::move(userInfo));
}

void QVNotificationHelper::addObserver(const std::shared_ptr<const void>& observer, Handler handler,
                                       std::string_view name) {
    base::NotificationCenter::defaultCenter().addObserver(observer, std::string(name), std::move(handler));
}

void QVNotificationHelper::addObserver(const std::shared_ptr<const void>& observer, Handler handler,
                                       std::string_view name, const base::ObjectPtr& sender) {
    if (!sender) return addObserver(observer, std::move(handler), name); // no sender: every post
    std::weak_ptr<base::Object> weakSender = sender;
    addObserver(observer,
                [weakSender, handler = std::move(handler)](const base::Notification& notification) {
                    const auto expected = weakSender.lock();
                    if (expected && notification.object == expected) handler(notification);
                },
                name);
}

void QVNotificationHelper::removeObserver(const void* observer) {
    base::NotificationCenter::defaultCenter().removeObserver(observer);
}
