/*
 * Posts notifications on the default centre and builds the sender filter that wraps observer
 * handlers.
 */
#include "core/foundation/QVNotificationHelper.h"

void QVNotificationHelper::notify(std::string_view name, base::ObjectPtr result) {
    base::NotificationCenter::defaultCenter().post(std::string(name), std::move(result));
}

void QVNotificationHelper::notify(std::string_view name, base::ObjectPtr result, base::Dictionary userInfo) {
    base::NotificationCenter::defaultCenter().post(std::string(name), std::move(result), std::move(userInfo));
}

QVNotificationHelper::Handler QVNotificationHelper::fromSender(Handler handler, const base::ObjectPtr& sender) {
    if (!sender) return handler; // no sender: every post
    // The sender is held weakly, so the registration does not keep it alive. Once the sender is
    // destroyed, lock yields null and no post reaches the handler, because the object must equal
    // the live sender.
    std::weak_ptr<base::Object> weakSender = sender;
    return [weakSender, handler = std::move(handler)](const base::Notification& notification) {
        const auto expected = weakSender.lock();
        if (expected && notification.object == expected) handler(notification);
    };
}
