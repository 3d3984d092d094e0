/*
 * Builds the share panel: the constructor lays out one entry per installed target, a divider and a
 * cancel button inside a content view placed just below the screen, and create then wires the taps
 * and the background notification. Being added to a superview animates the dim in and the content
 * up; removeFromSuperview animates both back and only then detaches. A tapped entry picks a sender
 * by its model's type; the WeChat and Weibo senders wait for the thumbnail fetch, while QQ passes
 * the picture's address.
 */
#include "shell/share/QVShareView.h"

#include "shell/share/QVShareButtton.h"
#include "shell/share/QVShareManager.h"
#include "shell/share/QVShareThumbnail.h"
#include "shell/share/QVWBApiResponse.h"

#include "shell/QVWebAddress.h"

#include "core/foundation/view/StringColor.h"

#include "platform/base/AppSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace {

// The targets in the panel's order, with what must be installed for each.
std::vector<QVShareModel> installedTargets() {
    // The browser target is always added last, so the panel has at least one entry; with every app
    // installed it has six.
    std::vector<QVShareModel> targets;
    if (sdk::WeChatClient::isWXAppInstalled()) {
        targets.push_back({"微信朋友圈", "shareWechatCircleIcon", QVShareModel::wechatCircle});
        targets.push_back({"微信好友", "shareWechatIcon", QVShareModel::wechatFriend});
    }
    if (sdk::QQClient::isQQInstalled()) {
        targets.push_back({"QQ空间", "shareQQZoneIcon", QVShareModel::qqZone});
        targets.push_back({"QQ好友", "shareQQIcon", QVShareModel::qqFriend});
    }
    if (sdk::WeiboClient::isWeiboAppInstalled())
        targets.push_back({"新浪微博", "shareSinaIcon", QVShareModel::sinaWeibo});
    targets.push_back({"在浏览器中打开", "shareWebIcon", QVShareModel::browser});
    return targets;
}

} // namespace

std::shared_ptr<QVShareView> QVShareView::create(const ui::Rect& frame) {
    auto panel = std::make_shared<QVShareView>(frame);
    // These steps come after make_shared because they need sharedSelf() of the finished panel.
    panel->attachActions();
    panel->addNotifications();
    return panel;
}

QVShareView::QVShareView(const ui::Rect& frame)
    : ui::View(frame), contentView_(std::make_shared<ui::View>()), shareArray_(installedTargets()) {
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double sw = screen.width;
    screenHeight_ = screen.height;
    setBackgroundColor(ui::Color::white(0, 0));
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    // Height 0 at y equal to the screen height keeps the content just off the bottom until it
    // slides in.
    contentView_->setFrame({0, screenHeight_, sw, 0});
    addSubview(contentView_);

    for (std::size_t i = 0; i < shareArray_.size(); ++i) {
        // Entries fill rows of three: entry i goes to column i % 3 and row i / 3, so the fourth
        // entry starts the second row at x 0, y 100.
        auto entry = std::make_shared<QVShareButtton>(
            ui::Rect{sw / 3 * static_cast<double>(i % 3), entryHeight * static_cast<double>(i / 3), sw / 3, entryHeight});
        entry->setShareModel(shareArray_[i]);
        contentView_->addSubview(entry);
        entries_.push_back(std::move(entry));
    }

    // With six targets rows is 2, so the divider sits at y 210 and the cancel button covers 211 to
    // 254, which becomes the content height; a single target gives 110 and 111 to 154.
    const double rows = std::ceil(static_cast<double>(shareArray_.size()) / 3);
    auto line = std::make_shared<ui::View>(ui::Rect{0, entryHeight * rows + 10, sw, 1});
    line->setBackgroundColor(StringColor::qv_colorWithHexString("#e3e3e3"));
    contentView_->addSubview(line);

    auto cancel = std::make_shared<ui::Button>(ui::Rect{0, line->frame().maxY(), sw, cancelHeight}, ui::Button::Type::system);
    cancel->setTitle("取消", ui::controlStateNormal);
    cancel->setTitleColor(StringColor::qv_colorWithHexString("#777777"), ui::controlStateNormal);
    cancel->titleLabel()->setFont(ui::Font::system(16));
    cancel->setBackgroundColor(ui::Color::whiteColor());
    contentView_->addSubview(cancel);
    cancelButton_ = cancel;

    ui::Rect content = contentView_->frame();
    content.size.height = cancel->frame().maxY();
    contentView_->setFrame(content);
}

QVShareView::~QVShareView() {
    // Unregistering here keeps the background notification from reaching a panel that is being
    // destroyed.
    removeNotifications();
    ui::SystemLog::write("-[QVShareView dealloc]");
}

void QVShareView::attachActions() {
    // The closures hold the panel weakly so the entries and button that store them do not keep it
    // alive; a tap after the panel is gone does nothing.
    std::weak_ptr<QVShareView> weak = std::static_pointer_cast<QVShareView>(sharedSelf());
    for (const auto& entry : entries_) {
        entry->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
            if (auto self = weak.lock()) self->shareAction(tap);
        }));
    }
    cancelButton_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->shareCanceled(sender);
    });
}

void QVShareView::addNotifications() {
    base::NotificationCenter::defaultCenter().addObserver(std::static_pointer_cast<QVShareView>(sharedSelf()),
                                                          ui::Application::didEnterBackgroundNotification,
                                                          &QVShareView::cancel);
}

void QVShareView::removeNotifications() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVShareView::setShareUrl(std::string shareUrl, std::string shareTitle, std::string shareContent,
                              std::string shareIcon, std::string shareId, std::int32_t shareType) {
    title_ = std::move(shareTitle);
    content_ = std::move(shareContent);
    // The thumbnail's address is used as given: an https address stays https.
    iconUrl_ = std::move(shareIcon);
    shareUrl_ = std::move(shareUrl);
    shareId_ = std::move(shareId);
    shareManagerType_ = shareType;
    ui::SystemLog::write("title==" + title_);
    ui::SystemLog::write("content==" + content_);
    ui::SystemLog::write("shareId==" + shareId_);
    ui::SystemLog::write("iconUrl==" + iconUrl_);
    ui::SystemLog::write("shareUrl==" + shareUrl_);
}

void QVShareView::willMoveToSuperview(ui::View* newSuperview) {
    // A null superview means removal; only an insertion slides the panel in.
    if (!newSuperview) return;
    auto self = std::static_pointer_cast<QVShareView>(sharedSelf());
    auto content = contentView_;
    // The content's top ends at the screen height less its own height, so its bottom meets the
    // bottom of the screen.
    const double y = screenHeight_ - content->frame().size.height;
    // self is captured so the panel stays alive until the animation has run.
    ui::View::animate(animationDuration, [self, content, y] {
        self->setBackgroundColor(ui::Color::white(0, 0.4));
        ui::Rect frame = content->frame();
        frame.origin.y = y;
        content->setFrame(frame);
    });
}

std::shared_ptr<ui::View> QVShareView::removeFromSuperview() {
    // closing_ makes repeat calls, such as a touch during the slide-out, do nothing; a panel in no
    // view has nothing to remove.
    if (closing_ || !superview()) return nullptr;
    closing_ = true;
    auto self = std::static_pointer_cast<QVShareView>(sharedSelf());
    auto content = contentView_;
    const double y = screenHeight_;
    ui::View::animate(
        animationDuration,
        [self, content, y] {
            self->setBackgroundColor(ui::Color::white(0, 0));
            ui::Rect frame = content->frame();
            frame.origin.y = y;
            content->setFrame(frame);
        },
        [self](bool) { self->ui::View::removeFromSuperview(); });
    // Returns nullptr at once, since the removal itself happens later.
    return nullptr;
}

void QVShareView::dismissAtOnce() {
    // Setting closing_ first keeps later touches or notifications from starting a slide-out on a
    // removed panel.
    closing_ = true;
    ui::View::removeFromSuperview();
}

// Any touch on the panel, on the dimmed area or on the content, starts closing it.
void QVShareView::touchesBegan(const ui::TouchSet&, const ui::Event&) { removeFromSuperview(); }

void QVShareView::shareCanceled(ui::Control&) { removeFromSuperview(); }

void QVShareView::cancel(const base::Notification&) { removeFromSuperview(); }

void QVShareView::shareAction(ui::GestureRecognizer& recognizer) {
    // Only taps on share entries act; a recognizer on any other view is ignored.
    auto* entry = dynamic_cast<QVShareButtton*>(recognizer.view());
    if (!entry) return;
    switch (entry->shareModel().shareType) {
    // wechatCircle sends scene 1 and wechatFriend scene 0, while the QQ senders take the model's
    // own numbers 2 and 3.
    case QVShareModel::wechatCircle: sendWxReqWithScene(1); break;
    case QVShareModel::wechatFriend: sendWxReqWithScene(0); break;
    case QVShareModel::qqZone: sendQQReqWithShareType(2); break;
    case QVShareModel::qqFriend: sendQQReqWithShareType(3); break;
    case QVShareModel::sinaWeibo: sendWeiBoReq(); break;
    case QVShareModel::browser: openInBrowser(); break;
    default: break;
    }
}

// The link comes from the server: only a web page opens, never a local
// file, a script or another app's scheme.
void QVShareView::openInBrowser() {
    if (QVWebAddress::isAllowed(shareUrl_)) ui::Application::shared().openURL(shareUrl_);
    else ui::SystemLog::write("Share link refused: not a web address");
}

void QVShareView::sendWxReqWithScene(int scene) {
    sdk::WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = scene;
    request.message.title = title_;
    request.message.description = content_;
    request.message.mediaTagName = "WECHAT_SHARE";
    request.message.mediaObject.webpageUrl = shareUrl_;
    // The panel may be gone when the picture arrives: the request travels
    // on its own.
    QVShareThumbnail::fetch(iconUrl_, [request](ui::ImagePtr thumbnail) mutable {
        // The request is a copy made when the closure was built, so later changes to the panel's
        // fields do not reach it.
        request.message.thumbData = QVShareThumbnail::jpeg(thumbnail);
        sdk::WeChatClient::sendReq(request);
    });
}

void QVShareView::sendQQReqWithShareType(int shareType) {
    sdk::QQSendMessageRequest request;
    request.message.url = shareUrl_;
    request.message.title = title_;
    request.message.description = content_;
    request.message.previewImageURL = iconUrl_;
    request.message.targetContentType = sdk::QQNewsObject::contentTypeNews;
    // Any other value sends nothing; shareAction passes only 2 and 3.
    if (shareType == 3) sdk::QQClient::sendReq(request);
    else if (shareType == 2) sdk::QQClient::sendReqToQZone(request);
}

void QVShareView::sendWeiBoReq() {
    sdk::WeiboSendMessageRequest request;
    // The redirect address is read from the app settings at each send.
    request.authRequest.redirectURI = base::AppSettings::shared().text("/share/weiboRedirectUri");
    request.authRequest.scope = "all";
    request.message.text = content_;
    sdk::WeiboWebPage page;
    page.objectID = shareId_;
    page.title = title_;
    page.description = content_;
    page.webpageUrl = shareUrl_;
    request.message.mediaObject = std::move(page);
    QVShareThumbnail::fetch(iconUrl_, [request](ui::ImagePtr thumbnail) mutable {
        request.message.mediaObject->thumbnailData = QVShareThumbnail::jpeg(thumbnail);
        // The token is read when the picture arrives, from the manager's Weibo responder, so it is
        // the one from the last authorisation seen; before any authorisation it is an empty
        // optional.
        request.accessToken = QVShareManager::sharedManager()->wbApiResponse()->sinaAccessToken();
        sdk::WeiboClient::sendRequest(request);
    });
}
