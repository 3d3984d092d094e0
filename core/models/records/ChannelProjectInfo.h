#pragma once

#include "core/models/records/ProjectInfo.h"

#include <string>

// A project sold through a channel; no reply in use fills it.
class ChannelProjectInfo : public ProjectInfo {
public:
    std::string sourceAgent;
    std::string repaymentSource;
    std::string riskGuarantee;
};
