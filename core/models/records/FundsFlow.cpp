/*
 * Gives the trade amount in cents by way of Money::cents.
 */
#include "core/models/records/FundsFlow.h"

#include "core/models/records/Money.h"

std::int64_t FundsFlow::tradeAmountCents() const { return Money::cents(tradeAmount); }
