#pragma once

#include "shell/access/IGestureInputResultDelegate.h"
#include "shell/access/QVTouchTile.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

// The 3 x 3 pattern grid on which the user draws with one finger. Its nine
// tiles are tagged 1 2 3 / 4 5 6 / 7 8 9 row by row from the top left. While
// the finger moves, the tiles it enters join the drawing, together with a
// tile that a straight stroke jumps over; when it lifts, the tags of the
// drawing go to the delegate. The drawing stays until the owner resets it
// (`setLockStatus(0)`) or shows it as wrong (`setLockStatus(1)`).
// Main thread only.
class QVGestureView : public ui::View {
public:
    static constexpr std::int64_t lockStatusNormal = 0;
    static constexpr std::int64_t lockStatusError = 1;

    // A square of the screen's width less 105/375 of it, centred across the
    // screen, 181/375 of the width from the top.
    QVGestureView();

    std::shared_ptr<IGestureInputResultDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<IGestureInputResultDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::vector<std::shared_ptr<QVTouchTile>>& selectedTiles() const { return selectedTiles_; }
    // The finger's last position; (0, 0) when there is none.
    ui::Point currentPosition() const { return currentPosition_; }
    std::int64_t lockStatus() const { return lockStatus_; }
    // 1 shows the drawing in red; any other value clears it.
    void setLockStatus(std::int64_t status);
    // When set, the lines are not drawn inside the tiles' circles.
    bool clip() const { return clip_; }
    void setClip(bool clip);

    void resetView();
    static std::vector<std::int64_t> getPassword(const std::vector<std::shared_ptr<QVTouchTile>>& tiles);

    // The nine tiles, in tag order.
    const std::vector<std::shared_ptr<QVTouchTile>>& tiles() const { return tiles_; }

    void layoutSubviews() override;
    void draw(ui::Canvas& canvas, const ui::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void prepare();
    std::shared_ptr<QVTouchTile> tileAt(ui::Point point) const;
    bool isSelected(const QVTouchTile& tile) const;
    // After a tile was appended: turns the previous tile towards it and adds
    // a tile that the stroke passed over between the two.
    void checkAndAddLostTile();

    std::weak_ptr<IGestureInputResultDelegate> delegate_;
    std::vector<std::shared_ptr<QVTouchTile>> tiles_;
    std::vector<std::shared_ptr<QVTouchTile>> selectedTiles_;
    ui::Point currentPosition_;
    std::int64_t lockStatus_ = lockStatusNormal;
    bool clip_ = false;
};
