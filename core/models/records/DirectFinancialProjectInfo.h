#pragma once

#include "core/models/records/ProjectInfo.h"

#include <string>

// A directly financed project; no reply in use fills it.
class DirectFinancialProjectInfo : public ProjectInfo {
public:
    std::string use;
    std::string securedPart;
    std::string financeCompany;
};
