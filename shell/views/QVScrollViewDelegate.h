#pragma once

#include <cstdint>

class QVScrollView;

// Hears which banner of a carousel was tapped.
class QVScrollViewDelegate {
public:
    virtual ~QVScrollViewDelegate() = default;
    virtual void qv_scrollView(QVScrollView& scrollView, std::int64_t didSelectAtIndex) = 0;
};
