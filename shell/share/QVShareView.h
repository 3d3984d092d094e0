#pragma once

#include "shell/share/QVShareModel.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace ui {
class Control;
class GestureRecognizer;
} // namespace ui

// The share panel: a dimmed layer over the whole screen with a white panel
// that slides up from the bottom, holding one entry for each target on
// this device in rows of three, and a cancel button. Any touch on it, the
// cancel button and the app's going to the background close it; a tap on
// an entry also sends the share when the finger lifts.
class QVShareView : public ui::View {
public:
    static constexpr double entryHeight = 100;
    static constexpr double cancelHeight = 43;
    static constexpr double animationDuration = 0.2;

    // The panel with its entries for the installed apps.
    static std::shared_ptr<QVShareView> create(const ui::Rect& frame);
    explicit QVShareView(const ui::Rect& frame);
    ~QVShareView() override;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::vector<QVShareModel>& shareArray() const { return shareArray_; }
    const std::string& title() const { return title_; }
    const std::string& content() const { return content_; }
    const std::string& shareUrl() const { return shareUrl_; }
    const std::string& iconUrl() const { return iconUrl_; }
    const std::string& shareId() const { return shareId_; }
    std::int32_t shareManagerType() const { return shareManagerType_; }

    void setShareUrl(std::string shareUrl, std::string shareTitle, std::string shareContent, std::string shareIcon,
                     std::string shareId, std::int32_t shareType);

    void shareAction(ui::GestureRecognizer& recognizer);
    void shareCanceled(ui::Control& sender);
    void cancel(const base::Notification& notification);
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void willMoveToSuperview(ui::View* newSuperview) override;
    // Slides the panel away, then leaves the superview.
    std::shared_ptr<ui::View> removeFromSuperview() override;
    // Leaves the superview at once, sharing nothing.
    void dismissAtOnce();

    void openInBrowser();
    void sendWxReqWithScene(int scene);
    void sendQQReqWithShareType(int shareType);
    void sendWeiBoReq();

private:
    void addNotifications();
    void removeNotifications();
    void attachActions();

    std::shared_ptr<ui::View> contentView_;
    std::vector<QVShareModel> shareArray_;
    std::vector<std::shared_ptr<ui::View>> entries_;
    std::shared_ptr<ui::Control> cancelButton_;
    std::string title_;
    std::string content_;
    std::string shareUrl_;
    std::string iconUrl_;
    std::string shareId_;
    std::int32_t shareManagerType_ = 0;
    double screenHeight_ = 0;
    bool closing_ = false;
};
