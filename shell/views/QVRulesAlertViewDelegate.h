#pragma once

#include <cstdint>

class QVRulesAlertView;

// Told of the taps on a rules dialog's buttons.
class QVRulesAlertViewDelegate {
public:
    virtual ~QVRulesAlertViewDelegate() = default;
    virtual void alertViewButtonTouchUpInside(QVRulesAlertView& alertView, std::int64_t buttonIndex) = 0;
};
