/*
 * Runs the endless carousel. The scroll view is three pages wide and rests on its middle page,
 * which shows banner indexCurrent_, with the previous and next banners loaded on either side. When
 * a drag, a deceleration or a scrolling animation ends, reloadImage() moves the index by one
 * according to where the scroll stopped, reloads the pages and jumps back to the middle without
 * animation. A drag stops the repeating timer and its end starts it again, and a tap reports the
 * current index to the delegate.
 */
#include "shell/views/QVScrollView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/loading/ImageLoader.h"

#include <chrono>

namespace {

constexpr double pageControlRightMargin = 12;
constexpr double pageControlHeight = 30;
// The size that the page control needs for n pages: its dots of 7 points,
// 9 points apart.
double pageControlWidth(std::int64_t n) { return n > 0 ? static_cast<double>(n) * 7 + static_cast<double>(n - 1) * 9 : 0; }

} // namespace

std::shared_ptr<QVScrollView> QVScrollView::create(const ui::Rect& frame) {
    auto carousel = std::make_shared<QVScrollView>(frame);
    carousel->scrollView_->setDelegate(carousel);
    std::weak_ptr<QVScrollView> weak = carousel;
    // The tap recognizer holds only a weak pointer to the carousel.
    carousel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
        if (auto self = weak.lock()) self->tapAction(tap);
    }));
    return carousel;
}

QVScrollView::QVScrollView(const ui::Rect& frame)
    : ui::View(frame),
      scrollView_(std::make_shared<ui::ScrollView>()),
      imageViewLeft_(std::make_shared<ui::ImageView>()),
      imageViewCenter_(std::make_shared<ui::ImageView>()),
      imageViewRight_(std::make_shared<ui::ImageView>()),
      pageControll_(std::make_shared<ui::PageControl>()) {
    const double w = frame.size.width;
    const double h = frame.size.height;
    scrollView_->setFrame({0, 0, w, h});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // The content is three widths wide, and the view starts on the middle page.
    scrollView_->setContentSize({3 * w, 0});
    scrollView_->setContentOffset({w, 0});
    addSubview(scrollView_);

    pageControll_->setBackgroundColor(ui::Color::clearColor());
    pageControll_->setHidesForSinglePage(true);
    addSubview(pageControll_);

    const auto banner = ui::Image::named("default_banner");
    double x = 0;
    for (const auto& page : {imageViewLeft_, imageViewCenter_, imageViewRight_}) {
        page->setFrame({x, 0, w, h});
        page->setContentMode(ui::ContentMode::scaleToFill);
        page->setClipsToBounds(true);
        page->setImage(banner);
        scrollView_->addSubview(page);
        x += w;
    }
    // Touches stay off until there are banners to report.
    setUserInteractionEnabled(false);
}

QVScrollView::~QVScrollView() = default;

void QVScrollView::setUrlArray(std::vector<std::string> urls) {
    // The timer is stopped first so that no timed slide lands during the reset; every page shows
    // the placeholder until its load finishes.
    stop();
    urlArray_ = std::move(urls);
    for (const auto& page : {imageViewLeft_, imageViewCenter_, imageViewRight_}) page->setImage(placeholderImage_);

    const double w = frame().size.width;
    const double h = frame().size.height;
    pageControll_->setNumberOfPages(count());
    const double s = pageControlWidth(count());
    // The page control sits in the bottom-right corner, 12 points from the right edge and 30
    // points tall.
    pageControll_->setFrame({w - s - pageControlRightMargin, h - pageControlHeight, s, pageControlHeight});

    // With no URLs nothing loads and no timer starts.
    if (urlArray_.empty()) {
        setUserInteractionEnabled(false);
        return;
    }
    setUserInteractionEnabled(true);
    indexCurrent_ = 0;
    scrollView_->setContentOffset({w, 0}, false);
    pageControll_->setCurrentPage(0);
    loadBanner(0, imageViewCenter_);
    // With one banner, both neighbours are (0+1-1)%1 and (0+1)%1, which are both 0, so all three
    // pages show the same banner.
    loadNeighbours();
    start();
}

void QVScrollView::loadBanner(std::int64_t index, const std::shared_ptr<ui::ImageView>& page) {
    ui::ImageLoader::shared()->setImage(page, urlArray_[static_cast<std::size_t>(index)], placeholderImage_);
}

// Wraps both ways: with 4 banners at index 0, the left page gets banner 3 and the right page gets
// banner 1. It needs at least one banner, because count() is the divisor.
void QVScrollView::loadNeighbours() {
    const std::int64_t n = count();
    loadBanner((indexCurrent_ + n - 1) % n, imageViewLeft_);
    loadBanner((indexCurrent_ + 1) % n, imageViewRight_);
}

// Where the scroll rests decides the step. Past the middle means one banner on, and before it
// means one back; exactly on the middle, as after a drag that returned, the index stays. For
// example, 3 banners at index 2 moved right give (2+1)%3 = 0.
void QVScrollView::reloadImage() {
    if (urlArray_.empty()) return;
    const std::int64_t n = count();
    const double w = frame().size.width;
    const double x = scrollView_->contentOffset().x;
    if (x > w) indexCurrent_ = (indexCurrent_ + 1) % n;
    else if (x < w) indexCurrent_ = (indexCurrent_ + n - 1) % n;
    pageControll_->setCurrentPage(indexCurrent_);
    loadBanner(indexCurrent_, imageViewCenter_);
    // The unanimated jump back to the middle lets the next move go either way.
    scrollView_->setContentOffset({w, 0}, false);
    loadNeighbours();
}

void QVScrollView::start() {
    std::weak_ptr<QVScrollView> weak = std::static_pointer_cast<QVScrollView>(sharedSelf());
    // The tick does nothing once the carousel is gone.
    timer_.start(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(cycleInterval)), [weak] {
        if (auto self = weak.lock()) self->cycleRun();
    });
}

void QVScrollView::stop() { timer_.stop(); }

void QVScrollView::cycleRun() {
    auto scroll = scrollView_;
    const double w = frame().size.width;
    // This always aims at the right-hand page, which already holds the next banner.
    ui::View::animate(slideDuration, [scroll, w] { scroll->setContentOffset({2 * w, 0}, true); });
}

void QVScrollView::tapAction(ui::GestureRecognizer&) {
    if (urlArray_.empty()) return;
    // With no banners there is nothing to report. The index sent is the banner on the middle page.
    if (auto d = delegate()) d->qv_scrollView(*this, indexCurrent_);
}

void QVScrollView::scrollViewWillBeginDragging(ui::ScrollView&) { stop(); }

void QVScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    start();
    // A finger that lifts right on a page leaves no deceleration to end:
    // settle now, or the carousel would rest off its middle page.
    if (!willDecelerate) reloadImage();
}

void QVScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) { reloadImage(); }

void QVScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { reloadImage(); }
