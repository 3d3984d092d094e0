#pragma once

#include "platform/base/Object.h"

#include <string>

// One banner of the home page.
class BannerInfo : public base::Object {
public:
    std::string bannerUrl; // the image
    std::string link;      // the page opened on a tap
};
