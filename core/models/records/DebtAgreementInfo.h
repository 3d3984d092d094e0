#pragma once

#include "platform/base/Object.h"

#include <string>

// The transfer agreement of a debt.
class DebtAgreementInfo : public base::Object {
public:
    std::string contractTitle;
    std::string url; // the agreement page, opened without a session
};
