#pragma once

#include "shell/access/QVTouchTile.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

// A small 3 x 3 grid that shows a drawn pattern: the tiles of the pattern as
// full discs. Tags 1 to 9 row by row, as on the input grid.
class QVPatternLockThumbnail : public ui::View {
public:
    QVPatternLockThumbnail();

    // Selects every tile whose tag is among `tags`; the others keep their
    // status.
    void showPatternLock(const std::vector<std::int64_t>& tags);
    void clearPatternLock();

    const std::vector<std::shared_ptr<QVTouchTile>>& tiles() const { return tiles_; }

    void layoutSubviews() override;

private:
    void prepare();

    std::vector<std::shared_ptr<QVTouchTile>> tiles_;
};
