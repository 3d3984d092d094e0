#pragma once

#include "platform/base/Object.h"

#include <string>

// One document of a loan.
class ProductFileInfo : public base::Object {
public:
    std::string fileName; // shown name
    std::string filepath; // download address
};
