#pragma once

#include "shell/views/QVScrollViewDelegate.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class GestureRecognizer;
class ImageView;
class PageControl;
class ScrollView;
} // namespace ui

// The endless banner carousel: three image views on a paging scroll view
// three pages wide, re-used as the user or the timer moves one banner on,
// so that it wraps around both ways. The timer slides to the next banner
// every 5 s; a drag holds it. A tap reports the banner shown.
class QVScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double cycleInterval = 5.0;
    static constexpr double slideDuration = 0.3;

    static std::shared_ptr<QVScrollView> create(const ui::Rect& frame);

    explicit QVScrollView(const ui::Rect& frame);
    ~QVScrollView() override;

    const std::vector<std::string>& urlArray() const { return urlArray_; }
    // Replaces the banners and starts again from the first.
    void setUrlArray(std::vector<std::string> urls);
    std::shared_ptr<QVScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::ImagePtr& placeholderImage() const { return placeholderImage_; }
    void setPlaceholderImage(ui::ImagePtr image) { placeholderImage_ = std::move(image); }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& imageViewLeft() const { return imageViewLeft_; }
    const std::shared_ptr<ui::ImageView>& imageViewCenter() const { return imageViewCenter_; }
    const std::shared_ptr<ui::ImageView>& imageViewRight() const { return imageViewRight_; }
    const std::shared_ptr<ui::PageControl>& pageControll() const { return pageControll_; }
    std::int64_t indexCurrent() const { return indexCurrent_; }
    bool isTimerRunning() const { return timer_.isRunning(); }

    void start();
    void stop();
    void cycleRun();
    void reloadImage();
    void tapAction(ui::GestureRecognizer& recognizer);

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    std::int64_t count() const { return static_cast<std::int64_t>(urlArray_.size()); }
    void loadBanner(std::int64_t index, const std::shared_ptr<ui::ImageView>& page);
    void loadNeighbours();

    std::vector<std::string> urlArray_;
    std::weak_ptr<QVScrollViewDelegate> delegate_;
    ui::ImagePtr placeholderImage_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> imageViewLeft_;
    std::shared_ptr<ui::ImageView> imageViewCenter_;
    std::shared_ptr<ui::ImageView> imageViewRight_;
    std::int64_t indexCurrent_ = 0;
    std::shared_ptr<ui::PageControl> pageControll_;
    base::RepeatingTimer timer_;
};
