#pragma once

#include "platform/ui/Control.h"

#include <cstdint>

namespace ui {

// A row of dots for the pages of a carousel. A tap right of the current
// dot goes one page on, left of it one page back, and sends value-changed.
class PageControl : public Control {
public:
    using Control::Control;

    std::int64_t numberOfPages() const { return pages_; }
    void setNumberOfPages(std::int64_t pages);
    // Clamped to the pages.
    std::int64_t currentPage() const { return current_; }
    void setCurrentPage(std::int64_t page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; setNeedsDisplay(); }
    Color pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(const Color& color) { tint_ = color; setNeedsDisplay(); }
    Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(const Color& color) { currentTint_ = color; setNeedsDisplay(); }
    // Whether the dots show (not with one page when it hides for one).
    bool showsDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }
    // The size that the dots of that many pages take.
    static Size sizeForNumberOfPages(std::int64_t pages);
    Size sizeThatFits(Size size) const override { (void)size; return sizeForNumberOfPages(pages_); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    std::int64_t pages_ = 0;
    std::int64_t current_ = 0;
    bool hidesForSinglePage_ = false;
    Color tint_ = Color::white(1, 0.5);
    Color currentTint_ = Color::whiteColor();
};

} // namespace ui
