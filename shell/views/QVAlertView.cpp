/*
 * Makes system alerts that close themselves when the app goes to the background. create builds the
 * view and registers it with the default notification centre for the background notification, and
 * the destructor unregisters it. A view made with the constructor alone is never registered, so it
 * never closes itself this way. The QVAlert is both the platform delegate and alert_, and setAlert
 * changes the two together.
 */
#include "shell/views/QVAlertView.h"

#include "shell/views/QVAlert.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"

std::shared_ptr<QVAlertView> QVAlertView::create(std::optional<std::string> title, std::optional<std::string> message,
                                                 std::shared_ptr<QVAlert> alert,
                                                 std::optional<std::string> cancelButtonTitle) {
    auto view = std::make_shared<QVAlertView>(std::move(title), std::move(message), std::move(alert),
                                              std::move(cancelButtonTitle));
    // This needs the shared pointer to the view, so it is done here rather than in the
    // constructor.
    base::NotificationCenter::defaultCenter().addObserver(view, ui::Application::didEnterBackgroundNotification,
                                                          &QVAlertView::applicationDidEnterBackground);
    return view;
}

QVAlertView::QVAlertView(std::optional<std::string> title, std::optional<std::string> message,
                         std::shared_ptr<QVAlert> alert, std::optional<std::string> cancelButtonTitle)
    : ui::AlertView(std::move(title), std::move(message), alert, std::move(cancelButtonTitle)),
      alert_(std::move(alert)) {}

QVAlertView::~QVAlertView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVAlertView::setAlert(std::shared_ptr<QVAlert> alert) {
    alert_ = std::move(alert);
    setDelegate(alert_);
}

void QVAlertView::applicationDidEnterBackground(const base::Notification&) {
    // One that must be answered (the forced update) is still there on return.
    if (mustBeAnswered()) return;
    dismissWithClickedButtonIndex(cancelButtonIndex(), false);
}
