#pragma once

#include <array>
#include <string>
#include <string_view>

// Hides the values of secret keys in a URL, a JSON text or any other text
// before it is logged: "a?sessionId=8f3e&x=1" becomes "a?sessionId=***&x=1",
// "\"password\" : \"s3\"" becomes "\"password\" : \"***\"".
//
// A key is a word (letters, digits, "_") followed by "=" or ":", and is
// secret when it belongs to one of the families below, in any case and with
// its "_" left out: every key that contains one of `kContainedStems`
// ("origpassword", "newPassword", "pay_passwd") and every key that ends in
// one of `kEndingStems` ("JSESSIONID", "user_realName", "idCard").
// Separators, quotes and value ends may be percent-encoded once or twice
// (a page address inside another address's query): "sessionId%3D8f3e%26x"
// becomes "sessionId%3D***%26x". A value ends only at a delimiter encoded no
// deeper than its separator, so the escapes of a value's own text never cut
// it short.
class LogMask {
public:
    static constexpr std::array<std::string_view, 2> kContainedStems = {"password", "passwd"};
    static constexpr std::array<std::string_view, 6> kEndingStems = {"pwd",  "sessionid", "realname",
                                                                     "idno", "idcard",    "idcardno"};
    static constexpr std::string_view kMask = "***";

    static std::string mask(std::string_view text);
};
