#pragma once

#include "core/models/records/ProductFileInfo.h"
#include "core/models/records/ProjectInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The instruction texts and documents of a loan, put together by the
// investment model from the instruction replies.
class ProductInfo : public base::Object {
public:
    ProductInfo();

    // Never null.
    const std::shared_ptr<ProjectInfo>& projectInfo() const { return projectInfo_; }
    // Null puts a fresh empty record in its place.
    void setProjectInfo(std::shared_ptr<ProjectInfo> info);

    std::int32_t loanId = 0;
    std::string riskDisclosure;   // instruction type 1
    std::string disclaimer;       // instruction type 2
    std::string tradingManual;    // instruction type 3
    std::string contractTemplate; // nothing fills it: the template travels by notification
    std::vector<std::shared_ptr<ProductFileInfo>> productFileArray;

private:
    std::shared_ptr<ProjectInfo> projectInfo_;
};
