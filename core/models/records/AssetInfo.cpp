/*
 * Gives the available balance as a cents count, through Money::cents.
 */
#include "core/models/records/AssetInfo.h"

#include "core/models/records/Money.h"

std::int64_t AssetInfo::balanceCents() const { return Money::cents(balance); }
