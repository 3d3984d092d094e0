#pragma once

#include "platform/ui/IndexPath.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ui {

// Brings a list's cells on screen to exactly `wanted` (sorted index paths):
// a cell outside it goes to `recycle`, a kept cell gets `frameFor` its index
// path, and `show` makes, places and registers each missing one. `show`
// answers false to stop (the list was reloaded meanwhile and lays out anew).
template <class Cell, class Recycle, class FrameFor, class Show>
void bringCellsOnScreen(std::map<IndexPath, std::shared_ptr<Cell>>& cells, const std::vector<IndexPath>& wanted,
                        Recycle&& recycle, FrameFor&& frameFor, Show&& show) {
    for (auto it = cells.begin(); it != cells.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            recycle(std::move(it->second));
            it = cells.erase(it);
        } else {
            it->second->setFrame(frameFor(it->first));
            ++it;
        }
    }
    for (const IndexPath& indexPath : wanted)
        if (!cells.count(indexPath) && !show(indexPath)) return;
}

} // namespace ui
