/*
 * Keeps one lazily made share manager per process behind a mutex, and that manager owns one
 * responder each for WeChat, QQ and Weibo. qv_registerThirdShareSDK registers the app with each
 * library using ids from the app settings. The two qv_application overloads pick a target from the
 * URL's host or from the opening app's id, and route hands the URL to that library together with
 * its responder. qv_setShareUrl builds a new share panel and puts it on the key window.
 */
#include "shell/share/QVShareManager.h"

#include "shell/share/QVQQApiResponse.h"
#include "shell/share/QVShareView.h"
#include "shell/share/QVWBApiResponse.h"
#include "shell/share/QVWXApiResponse.h"

#include "platform/base/AppSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Url.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

struct Shared {
    std::mutex mutex;
    std::shared_ptr<QVShareManager> manager;
};

Shared& shared() {
    static Shared s;
    return s;
}

// Case-insensitive comparison; texts of different length never match, so "RESPONSE" matches
// "response" but "responses" does not.
bool sameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::shared_ptr<QVShareManager> QVShareManager::sharedManager() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    // The lock makes creation happen once even when two threads ask first at the same moment.
    if (!s.manager) s.manager = std::make_shared<QVShareManager>();
    return s.manager;
}

void QVShareManager::resetForTesting() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    // Holders of the old manager keep it alive; only later calls to sharedManager() see a new one.
    s.manager.reset();
}

QVShareManager::QVShareManager()
    : qqApiResponse_(std::make_shared<QVQQApiResponse>()),
      wxApiResponse_(std::make_shared<QVWXApiResponse>()),
      wbApiResponse_(std::make_shared<QVWBApiResponse>()) {}

void QVShareManager::qv_registerThirdShareSDK() {
    registerWX();
    registerQQ();
    registerSinaWeiBo();
}

void QVShareManager::registerWX() {
    sdk::WeChatClient::registerApp(base::AppSettings::shared().text("/share/wechatAppId"));
}

void QVShareManager::registerQQ() {
    // The responder is both the OAuth object's delegate and, through this setter, its owner, so
    // the OAuth lives as long as the responder does.
    qqApiResponse_->setTencentOAuth(
        std::make_shared<sdk::QQOAuth>(base::AppSettings::shared().text("/share/qqAppId"), qqApiResponse_));
}

void QVShareManager::registerSinaWeiBo() {
    // Without the Weibo app installed, Weibo is not registered at all.
    if (!sdk::WeiboClient::isWeiboAppInstalled()) return;
#ifndef NDEBUG
    sdk::WeiboClient::enableDebugMode(true);
#endif
    sdk::WeiboClient::registerApp(base::AppSettings::shared().text("/share/weiboAppKey"));
}

bool QVShareManager::route(Target target, const std::string& url) {
    switch (target) {
    case Target::wechat: return sdk::WeChatClient::handleOpenURL(url, wxApiResponse_.get());
    case Target::qq:
        (void)sdk::QQClient::handleOpenURL(url, qqApiResponse_.get());
        return sdk::QQOAuth::handleOpenURL(url);
    case Target::weibo: return sdk::WeiboClient::handleOpenURL(url, wbApiResponse_.get());
    case Target::none: break;
    }
    return false;
}

bool QVShareManager::qv_application(ui::Application&, const std::string& url) {
    const auto parsed = ui::Url::parse(url);
    // An unparsable URL gives an empty host, which matches no target, so route returns false.
    const std::string host = parsed ? parsed->host : std::string{};
    Target target = Target::none;
    // Hosts are tested in this order, each against the whole host; a URL whose host is "response"
    // goes to Weibo.
    if (sameText(host, "platformId=wechat")) target = Target::wechat;
    else if (sameText(host, "response_from_qq")) target = Target::qq;
    else if (sameText(host, "response")) target = Target::weibo;
    return route(target, url);
}

bool QVShareManager::qv_application(ui::Application&, const std::string& url, const std::string& sourceApplication,
                                    const base::ObjectPtr&) {
    Target target = Target::none;
    if (sourceApplication == "com.tencent.xin") target = Target::wechat;
    else if (sourceApplication == "com.tencent.mqq") target = Target::qq;
    else if (sourceApplication == "com.sina.weibo") target = Target::weibo;
    return route(target, url);
}

void QVShareManager::qv_setShareUrl(std::string shareUrl, std::string shareTitle, std::string shareContent,
                                    std::string shareIcon, std::string shareId, std::int32_t shareType) {
    auto window = ui::Application::shared().keyWindow();
    // With no key window no panel is made and nothing is shown.
    if (!window) return;
    auto panel = QVShareView::create(ui::Screen::main().bounds());
    panel->setShareUrl(std::move(shareUrl), std::move(shareTitle), std::move(shareContent), std::move(shareIcon),
                       std::move(shareId), shareType);
    // Adding the panel to the window runs its willMoveToSuperview, which slides the content up.
    window->addSubview(panel);
}
