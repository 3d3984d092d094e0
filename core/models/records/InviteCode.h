#pragma once

#include "platform/base/Object.h"

#include <string>

// The share text of an invitation or of a product.
class InviteCode : public base::Object {
public:
    std::string codeLink; // the link to share
    std::string desc;
    std::string title;
    std::string shareUrl; // the share picture
};
