#pragma once

// The end of a per-status or per-category list: no further page exists.
struct QVNullObject {};
