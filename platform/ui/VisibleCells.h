#pragma once

#include "platform/ui/IndexPath.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

// The cells of a list kept for reuse, by reuse identifier, and the factories
// that make new ones.
template <class Cell>
class CellReusePool {
public:
    using Factory = std::function<std::shared_ptr<Cell>()>;

    void registerCell(const std::string& identifier, Factory factory) { factories_[identifier] = std::move(factory); }

    // A kept cell, prepared for reuse; else a new one from the identifier's
    // factory; else null.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        if (auto it = pool_.find(identifier); it != pool_.end() && !it->second.empty()) {
            auto cell = std::move(it->second.back());
            it->second.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        if (auto it = factories_.find(identifier); it != factories_.end() && it->second) return it->second();
        return nullptr;
    }

    // Keeps a cell that left the screen, when it has a reuse identifier.
    void keep(std::shared_ptr<Cell> cell) {
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(std::move(cell));
    }

private:
    std::unordered_map<std::string, Factory> factories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Cell>>> pool_;
};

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
