#pragma once

#include <compare>
#include <cstddef>

namespace ui {

// A row (or item) in a section of a table or collection view.
struct IndexPath {
    std::size_t section = 0;
    std::size_t row = 0;

    std::size_t item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui
