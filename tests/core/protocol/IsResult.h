#pragma once

#include <gmock/gmock.h>

#include <string>

// The result a delegate callback was given: its code and message.
MATCHER_P2(IsResult, code, message, "") { return arg && arg->result == code && arg->message == std::string(message); }
