#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a login's answer says besides its result: which login it answers (the
// number the protocol gave that login's request when it was sent) and the
// user the platform let in.
struct LoginAnswer {
    std::uint64_t login = 0;
    std::optional<std::string> userId;
};
