#pragma once

#include <cstdint>

// A screen that behaves by who opened it: the authentication screen (1,
// opened from a product), the recharge screen (2, opened from a
// confirmation screen). The shared presentations set it before the screen
// loads.
class IQVTypedScreen {
public:
    virtual ~IQVTypedScreen() = default;
    virtual void setType(std::int64_t type) = 0;
};
