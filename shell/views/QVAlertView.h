#pragma once

#include "platform/ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

class QVAlert;

// A system alert that holds its delegate and goes away by itself when the
// app enters the background. That dismissal is not a tap: nobody is told.
class QVAlertView : public ui::AlertView {
public:
    static std::shared_ptr<QVAlertView> create(std::optional<std::string> title, std::optional<std::string> message,
                                               std::shared_ptr<QVAlert> alert,
                                               std::optional<std::string> cancelButtonTitle);

    QVAlertView(std::optional<std::string> title, std::optional<std::string> message, std::shared_ptr<QVAlert> alert,
                std::optional<std::string> cancelButtonTitle);
    ~QVAlertView() override;

    const std::shared_ptr<QVAlert>& alert() const { return alert_; }
    void setAlert(std::shared_ptr<QVAlert> alert);

    void applicationDidEnterBackground(const base::Notification& notification);

private:
    std::shared_ptr<QVAlert> alert_;
};
