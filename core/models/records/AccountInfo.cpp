/*
 * Keeps an account's asset record non-null: construction and a null assignment both put an empty
 * one in place.
 */
#include "core/models/records/AccountInfo.h"

AccountInfo::AccountInfo() : assetInfo_(std::make_shared<AssetInfo>()) {}

void AccountInfo::setAssetInfo(std::shared_ptr<AssetInfo> info) {
    assetInfo_ = info ? std::move(info) : std::make_shared<AssetInfo>();
}
