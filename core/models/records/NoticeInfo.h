#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// A company notice (also a help-centre entry or the "about" text).
class NoticeInfo : public base::Object {
public:
    std::string content; // HTML
    std::int32_t noticeId = 0;
    std::string datetime;
    std::string title;
};
