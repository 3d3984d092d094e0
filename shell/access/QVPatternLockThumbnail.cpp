/*
 * Builds nine thumbnail tiles once at construction and lays them out in three rows scaled to the
 * screen width. Tiles are then marked or cleared by tag. showPatternLock only adds selections, so
 * showing a new pattern needs clearPatternLock first to drop the old one.
 */
#include "shell/access/QVPatternLockThumbnail.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr int kThumbnailTiles = 9;

} // namespace

QVPatternLockThumbnail::QVPatternLockThumbnail() { prepare(); }

void QVPatternLockThumbnail::prepare() {
    setBackgroundColor(ui::Color::clearColor());
    for (int k = 0; k < kThumbnailTiles; ++k) {
        auto tile = std::make_shared<QVTouchTile>();
        tile->setType(QVTouchTile::typeThumbnail);
        tile->setTag(k + 1);
        tiles_.push_back(tile);
        addSubview(tile);
    }
}

void QVPatternLockThumbnail::layoutSubviews() {
    const double side = 11 * ui::Screen::main().bounds().size.width / 375;
    // Side is 11 on a 375-wide screen; a 40-wide view gives gap (40 - 33) / 2 = 3.5, so columns
    // start at 1, 15.5 and 30.
    const double gap = (bounds().size.width - 3 * side) / 2;
    for (int k = 0; k < kThumbnailTiles; ++k)
        tiles_[k]->setFrame({(k % 3) * (side + gap) + 1, (k / 3) * (side + gap) + 1, side, side});
}

void QVPatternLockThumbnail::showPatternLock(const std::vector<std::int64_t>& tags) {
    for (const auto& tile : tiles_)
        if (std::find(tags.begin(), tags.end(), tile->tag()) != tags.end())
            tile->setStatus(QVTouchTile::statusSelected);
}

void QVPatternLockThumbnail::clearPatternLock() {
    for (const auto& tile : tiles_) tile->setStatus(QVTouchTile::statusNormal);
}
