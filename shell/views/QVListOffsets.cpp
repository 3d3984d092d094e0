/*
 * Keeps one scroll offset per list index and restores it when that list returns, clamped to the
 * table's current scroll range.
 */
#include "shell/views/QVListOffsets.h"

#include "platform/ui/ScrollView.h"

#include <algorithm>

void QVListOffsets::leave(const ui::ScrollView& table, std::int64_t index) { offsets_[index] = table.contentOffset(); }

void QVListOffsets::enter(ui::ScrollView& table, std::int64_t index) const {
    table.layoutIfNeeded(); // the new list's content size
    const ui::Point min = table.minimumOffset(), max = table.maximumOffset();
    const auto kept = offsets_.find(index);
    const ui::Point wanted = kept != offsets_.end() ? kept->second : min;
    // The max keeps clamp valid when the content is smaller than the view and the maximum offset
    // falls below the minimum.
    table.setContentOffset({std::clamp(wanted.x, min.x, std::max(min.x, max.x)),
                            std::clamp(wanted.y, min.y, std::max(min.y, max.y))});
}
