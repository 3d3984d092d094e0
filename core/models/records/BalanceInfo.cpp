/*
 * Gives the available balance (AvlBal) as a cents count, through Money::cents.
 */
#include "core/models/records/BalanceInfo.h"

#include "core/models/records/Money.h"

std::int64_t BalanceInfo::avaiBalanceCents() const { return Money::cents(avaiBalance); }
