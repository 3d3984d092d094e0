#pragma once

#include <cstdint>

// A login screen that is told how it was reached: 0 presented in the login
// flow, 1 after a forgotten pattern or too many wrong patterns (no way
// back), 2 to switch the account (back to the unlock screen).
class ILoginTypeScreen {
public:
    virtual ~ILoginTypeScreen() = default;
    virtual void setLoginType(std::int64_t loginType) = 0;
};
