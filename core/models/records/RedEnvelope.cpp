/*
 * Gives the envelope's yuan amounts as rounded cents through Money.
 */
#include "core/models/records/RedEnvelope.h"

#include "core/models/records/Money.h"

std::int64_t RedEnvelope::amountCents() const { return Money::cents(amount); }
std::int64_t RedEnvelope::requirementCents() const { return Money::cents(requirement); }
