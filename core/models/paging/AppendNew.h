#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// Appends the entries of `page` whose id (`idOf`, 0 for an entry without
// one) `held` does not hold yet, nor an earlier entry of the page; an entry
// without an id is always appended, a null one never. Answers how many were
// appended. `idOf` may be empty: the list has no ids and every entry goes.
template <class Entry, class IdOf>
std::size_t appendNew(std::vector<Entry>& held, const std::vector<Entry>& page, const IdOf& idOf) {
    std::unordered_set<std::int64_t> ids;
    if (idOf)
        for (const auto& entry : held)
            if (entry) ids.insert(idOf(*entry));
    std::size_t added = 0;
    for (const auto& entry : page) {
        if (!entry) continue;
        const std::int64_t id = idOf ? idOf(*entry) : 0;
        if (id != 0 && !ids.insert(id).second) continue;
        held.push_back(entry);
        ++added;
    }
    return added;
}
