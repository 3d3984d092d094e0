#pragma once
// The protocol's and the models' mocks live with the other test support.
#include "tests/support/mocks/ProtocolMocks.h"
