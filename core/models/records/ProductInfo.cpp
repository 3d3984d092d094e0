/*
 * Keeps a product's project record non-null, both from construction and through every set.
 */
#include "core/models/records/ProductInfo.h"

ProductInfo::ProductInfo() : projectInfo_(std::make_shared<ProjectInfo>()) {}

void ProductInfo::setProjectInfo(std::shared_ptr<ProjectInfo> info) {
    projectInfo_ = info ? std::move(info) : std::make_shared<ProjectInfo>();
}
