/*
 * Lays nine tiles in a square sized from the screen's width and turns one finger's path over them
 * into a list of tile tags. `touchesBegan` clears the last drawing and starts from the tile under
 * the finger. `touchesMoved` appends each new tile and lets `checkAndAddLostTile` add a tile the
 * stroke jumped over. `touchesEnded` hands the tags to the delegate, which is held weakly.
 * `setLockStatus` then either marks the drawing red or clears it. `draw` strokes a line through
 * the selected tiles' centres, optionally clipped to the space outside the circles.
 */
#include "shell/access/QVGestureView.h"

#include "core/foundation/view/QVColor.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kTileCount = 9;

} // namespace

QVGestureView::QVGestureView() { prepare(); }

void QVGestureView::prepare() {
    const double width = ui::Screen::main().bounds().size.width;
    // On a 375-wide screen the square is 270 wide, centred at x 187.5 and y 181 + 135 = 316.
    const double side = width * (1 - 105.0 / 375);
    setFrame({0, 0, side, side});
    setCenter({width / 2, 181 * width / 375 + side / 2});
    setBackgroundColor(ui::Color::clearColor());
    for (int k = 0; k < kTileCount; ++k) {
        auto tile = std::make_shared<QVTouchTile>();
        tile->setType(QVTouchTile::typeInput);
        // Tags start at 1, so `getPassword` yields 1 to 9.
        tile->setTag(k + 1);
        tiles_.push_back(tile);
        addSubview(tile);
    }
    layoutSubviews();
}

void QVGestureView::layoutSubviews() {
    // A tile is 66/375 of the screen's width, with the rest split into two gaps. At 375, side 66
    // and gap (270 − 198) / 2 = 36, so tag 6 (k = 5) sits at (204, 102).
    const double side = 66 * ui::Screen::main().bounds().size.width / 375;
    const double gap = (bounds().size.width - 3 * side) / 2;
    for (int k = 0; k < kTileCount; ++k)
        tiles_[k]->setFrame({(k % 3) * (side + gap), (k / 3) * (side + gap), side, side});
}

void QVGestureView::setClip(bool clip) {
    clip_ = clip;
    setNeedsDisplay();
}

void QVGestureView::setLockStatus(std::int64_t status) {
    lockStatus_ = status;
    if (status == lockStatusError) {
        // The drawing is kept; only the tiles in it turn to the error status.
        for (const auto& tile : selectedTiles_) tile->setStatus(QVTouchTile::statusError);
    } else {
        resetView();
    }
    setNeedsDisplay();
}

void QVGestureView::resetView() {
    // (0, 0) stands for "no finger position", so `draw` adds no trailing line.
    currentPosition_ = {};
    for (const auto& tile : tiles_) tile->setStatus(QVTouchTile::statusNormal);
    selectedTiles_.clear();
}

std::vector<std::int64_t> QVGestureView::getPassword(const std::vector<std::shared_ptr<QVTouchTile>>& tiles) {
    std::vector<std::int64_t> tags;
    tags.reserve(tiles.size());
    for (const auto& tile : tiles) tags.push_back(tile->tag());
    return tags;
}

std::shared_ptr<QVTouchTile> QVGestureView::tileAt(ui::Point point) const {
    // Returns null when the point falls in a gap between tiles.
    for (const auto& tile : tiles_)
        if (tile->frame().contains(point)) return tile;
    return nullptr;
}

bool QVGestureView::isSelected(const QVTouchTile& tile) const {
    return std::any_of(selectedTiles_.begin(), selectedTiles_.end(), [&](const auto& t) { return t.get() == &tile; });
}

void QVGestureView::checkAndAddLostTile() {
    const std::size_t count = selectedTiles_.size();
    if (count < 2) return;
    const auto next = selectedTiles_[count - 1];
    const auto previous = selectedTiles_[count - 2];
    const ui::Point from = previous->center();
    const ui::Point to = next->center();
    // The direction from the previous tile to the new one, turned a quarter: a stroke straight to
    // the right gives π/2.
    const double angle = std::atan2(to.y - from.y, to.x - from.x) + std::numbers::pi / 2;
    previous->setAngle(angle);
    // Only a tile containing the midpoint counts as jumped over. From tag 1 to tag 3 the midpoint
    // is tag 2's centre. Between neighbours it falls in the gap, so nothing is added.
    const ui::Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    for (const auto& tile : tiles_) {
        if (!tile->frame().contains(middle)) continue;
        tile->setAngle(angle);
        if (!isSelected(*tile))
            selectedTiles_.insert(selectedTiles_.end() - 1, tile);
    }
}

void QVGestureView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
    if (touches.empty()) return;
    resetView();
    // Only the first touch counts; a start between tiles leaves the selection empty.
    if (auto tile = tileAt(touches.front()->locationInView(this))) {
        tile->setStatus(QVTouchTile::statusSelected);
        selectedTiles_.push_back(tile);
    }
    setNeedsDisplay();
}

void QVGestureView::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    if (touches.empty()) return;
    const ui::Point point = touches.front()->locationInView(this);
    // `isSelected` keeps each tile at most once, so a tag never repeats in the result.
    if (auto tile = tileAt(point); tile && !isSelected(*tile)) {
        selectedTiles_.push_back(tile);
        checkAndAddLostTile();
    }
    currentPosition_ = point;
    for (const auto& tile : selectedTiles_) tile->setStatus(QVTouchTile::statusSelected);
    setNeedsDisplay();
}

void QVGestureView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
    // The selection is not reset here; it stays until the owner calls `setLockStatus`.
    if (auto delegate = delegate_.lock()) delegate->onGestureInputResult(getPassword(selectedTiles_));
}

void QVGestureView::draw(ui::Canvas& canvas, const ui::Rect&) {
    if (selectedTiles_.empty()) return;
    canvas.save();
    if (clip_) {
        // The area outside every circle: the bounds and the circles, even-odd.
        canvas.addRect(bounds());
        for (const auto& tile : tiles_) canvas.addEllipse(tile->frame());
        canvas.clip(ui::FillRule::evenOdd);
    }
    canvas.moveTo(selectedTiles_.front()->center());
    for (std::size_t i = 1; i < selectedTiles_.size(); ++i) canvas.lineTo(selectedTiles_[i]->center());
    // The line to the finger is added only in the normal status and while a position exists. In
    // the error status the drawing ends at the last tile.
    if (lockStatus_ == lockStatusNormal && currentPosition_ != ui::Point{}) canvas.lineTo(currentPosition_);
    canvas.setLineWidth(1);
    canvas.setLineCap(ui::LineCap::round);
    canvas.setLineJoin(ui::LineJoin::round);
    canvas.setStrokeColor(lockStatus_ == lockStatusError ? QVColorFromRGB(218, 27, 39) : QVColorFromRGB(51, 48, 146));
    canvas.strokePath();
    // Restoring also drops the clip set above.
    canvas.restore();
}
