#pragma once

#include "AccessAppTest.h"

#include "shell/access/QVLoginController.h"
#include "shell/access/QVTextField.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVNotificationHelper.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerDriver.h"
#include "platform/ui/InputDriver.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace access_test {

inline constexpr const char* kPhone = "13800138000";
inline constexpr const char* kPassword = "abc12345";

// The forms of the login flow inside the launched app, driven as a person
// would.
class AccessFormTest : public AccessAppTest {
protected:
    // The login flow as a logged-out user opens it: a tap on the account tab.
    std::shared_ptr<QVLoginController> openLoginFlow() {
        ui::ControllerDriver::tapTab(*mainController(), QVMainController::kAccountTab);
        settle();
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(rootNavigation()->presentedViewController());
        if (!presented) return nullptr;
        return std::dynamic_pointer_cast<QVLoginController>(presented->topViewController());
    }

    // The login screen as the unlock screen pushes it (type 2): over a
    // stand-in of that screen, at the root of a presented stack.
    std::shared_ptr<QVLoginController> pushLogin(std::int64_t type) {
        lockStandIn = std::make_shared<ui::ViewController>();
        auto nav = std::make_shared<QVNavigationController>(lockStandIn);
        rootNavigation()->presentViewController(nav, false);
        auto login = std::dynamic_pointer_cast<QVLoginController>(
            QVStoryboardLoader::loadViewController(QVStoryboardLoader::login));
        if (!login) return nullptr;
        login->setType(type);
        nav->pushViewController(login, false);
        settle();
        return login;
    }

    static bool type(QVTextField& field, const std::string& text) {
        const bool typed = ui::InputDriver::typeText(field, text);
        settle();
        return typed;
    }
    // Empties the field and types the text.
    static bool retype(QVTextField& field, const std::string& text) {
        ui::InputDriver::clearText(field);
        return text.empty() ? (settle(), true) : type(field, text);
    }
    static std::string text(const char* key) { return base::localized(key); }
    static std::string cipher(const std::string& password) { return NSStringExt::desWithKey(password).value_or(""); }

    // The screen on top of the stack that holds `screen`.
    static std::shared_ptr<ui::ViewController> topOf(const ui::ViewController& screen) {
        auto nav = screen.navigationController();
        return nav ? nav->topViewController() : nullptr;
    }

    std::shared_ptr<ui::ViewController> lockStandIn;
};

} // namespace access_test
