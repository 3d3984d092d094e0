#pragma once

#include "platform/ui/AlertView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVAlertView;

// Asks the user a question in a system alert and hands the tapped button's
// index to a block. The cancel button, when there is one, is index 0; the
// other buttons follow in order. The alert view keeps its QVAlert alive for
// as long as it is on screen.
class QVAlert : public ui::AlertViewDelegate {
public:
    using ClickedBlock = std::function<void(QVAlertView& alertView, std::int64_t buttonIndex)>;

    // Shows a new alert and returns it.
    static std::shared_ptr<QVAlertView> showWithTitle(std::optional<std::string> title,
                                                      std::optional<std::string> message, ClickedBlock block,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::vector<std::string> otherButtonTitles = {});

    explicit QVAlert(ClickedBlock block = {}) : clickedBlock_(std::move(block)) {}

    const ClickedBlock& clickedBlock() const { return clickedBlock_; }
    void setClickedBlock(ClickedBlock block) { clickedBlock_ = std::move(block); }
    // The alert whose button was last tapped.
    std::shared_ptr<QVAlertView> currentAlert() const { return currentAlert_.lock(); }

    void alertViewClickedButton(ui::AlertView& alert, std::int64_t index) override;

private:
    ClickedBlock clickedBlock_;
    std::weak_ptr<QVAlertView> currentAlert_;
};
