#pragma once

#include <array>
#include <string>
#include <string_view>

// Hides the values of secret keys in a URL, a JSON text or any other text
// before it is logged: "a?sessionId=8f3e&x=1" becomes "a?sessionId=***&x=1",
// "\"password\" : \"s3\"" becomes "\"password\" : \"***\"". Keys match whole
// words, in any case, followed by "=" or ":".
class LogMask {
public:
    static constexpr std::array<std::string_view, 4> kSecretKeys = {"sessionId", "realName", "idNo",
                                                                    "password"};
    static constexpr std::string_view kMask = "***";

    static std::string mask(std::string_view text);
};
