#pragma once

#include "core/models/records/BannerInfo.h"
#include "shell/views/QVScrollViewDelegate.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QVScrollView;

// The home page's table header: the banner carousel on top and the
// "recommended" title strip, 20 points high, under it. A tapped banner is
// reported with its index and record.
class QVHomeHeaderView : public ui::View, public QVScrollViewDelegate {
public:
    using Block = std::function<void(std::int64_t index, const std::shared_ptr<BannerInfo>& banner)>;

    static constexpr double stripHeight = 20;
    // The header's height for a view `width` wide: the carousel keeps an
    // aspect of 1080 : 590 at full width.
    static double heightForWidth(double width) { return width * 590 / 1080 + stripHeight; }

    static std::shared_ptr<QVHomeHeaderView> create(const ui::Rect& frame);
    explicit QVHomeHeaderView(const ui::Rect& frame);

    const std::shared_ptr<QVScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& startView() const { return startView_; }
    const std::vector<std::shared_ptr<BannerInfo>>& bannerList() const { return bannerList_; }
    void setBannerList(std::vector<std::shared_ptr<BannerInfo>> list);
    void setBlock(Block block) { block_ = std::move(block); }

    void qv_scrollView(QVScrollView& scrollView, std::int64_t didSelectAtIndex) override;

private:
    void addScrollView();
    void addStartView();

    std::shared_ptr<QVScrollView> scrollView_;
    std::shared_ptr<ui::View> startView_;
    std::vector<std::shared_ptr<BannerInfo>> bannerList_;
    Block block_;
};
