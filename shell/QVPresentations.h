#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {
class ViewController;
}

// The three ways in which every screen opens the login flow, the
// authentication screen and the recharge screen: modally, animated, from
// the screen's navigation controller (the screen itself when it has none).
// Each answers the presented controller, or null when nothing could be
// presented (the scene is missing, or the presenter already presents).
class QVPresentations {
public:
    QVPresentations() = delete;

    static constexpr std::int64_t kAuthenticationFromProduct = 1;
    static constexpr std::int64_t kChargeFromConfirmation = 2;

    // "login" / "login_nav", as it is (the login screen's type stays 0).
    static std::shared_ptr<ui::ViewController> presentLogin(ui::ViewController& from);
    // "account" / "authentication" with type 1, in a new navigation controller.
    static std::shared_ptr<ui::ViewController> presentAuthentication(ui::ViewController& from);
    // "account" / "charge" with type 2 and, when given, the amount still
    // needed, in a new navigation controller.
    static std::shared_ptr<ui::ViewController> presentCharge(ui::ViewController& from,
                                                             std::optional<std::int64_t> chargeMoneyCents = {});

    // `screen` as the root of a new navigation controller.
    static std::shared_ptr<ui::ViewController> presentInFlow(ui::ViewController& from,
                                                             std::shared_ptr<ui::ViewController> screen);

    // Dismisses, animated, the presented flow that `member` is in (its
    // navigation controller's, or its own). Refused (false) while that flow
    // presents something in turn: the unlock screen over it is not removed
    // by a flow that closes itself.
    static bool dismissOwnFlow(ui::ViewController& member);

    // Presents `controller` from `presenter`, animated; null when the
    // presenter refused.
    static std::shared_ptr<ui::ViewController> present(ui::ViewController& presenter,
                                                       std::shared_ptr<ui::ViewController> controller);
};
