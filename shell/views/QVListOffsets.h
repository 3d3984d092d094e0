#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <map>

namespace ui {
class ScrollView;
}

// The scroll offsets of the lists that take turns in one table (the tabs
// or segments of a screen): each list comes back where it was left, held
// to its content; a list shown for the first time starts at its top.
class QVListOffsets {
public:
    // The list `index` leaves the table: its offset is kept.
    void leave(const ui::ScrollView& table, std::int64_t index);
    // The list `index` has been loaded into the table: it goes where it was.
    void enter(ui::ScrollView& table, std::int64_t index) const;

private:
    std::map<std::int64_t, ui::Point> offsets_;
};
