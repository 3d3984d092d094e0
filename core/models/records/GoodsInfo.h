#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <string>

// Goods of the points shop.
class GoodsInfo : public base::Object {
public:
    std::string pictureUrl;
    std::string name;
    std::int32_t goodId = 0; // sent back to exchange it
    std::int32_t points = 0; // price in points
    std::string datetime;
    double price = 0.0; // price in yuan
};
