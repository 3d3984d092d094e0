#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Application;
}

class QVQQApiResponse;
class QVWBApiResponse;
class QVWXApiResponse;

// The one share object of the process: registers the app with the WeChat,
// QQ and Weibo libraries, routes the URLs with which their apps return, and
// opens the share panel over the key window. Main thread only, apart from
// its creation.
class QVShareManager {
public:
    static std::shared_ptr<QVShareManager> sharedManager();
    // Tests: a fresh share manager on the next sharedManager().
    static void resetForTesting();

    QVShareManager();

    const std::shared_ptr<QVQQApiResponse>& qqApiResponse() const { return qqApiResponse_; }
    const std::shared_ptr<QVWXApiResponse>& wxApiResponse() const { return wxApiResponse_; }
    const std::shared_ptr<QVWBApiResponse>& wbApiResponse() const { return wbApiResponse_; }

    void qv_registerThirdShareSDK();
    void registerWX();
    void registerQQ();
    void registerSinaWeiBo();

    // A returning URL, routed by its host; true when a library took it.
    bool qv_application(ui::Application& application, const std::string& url);
    // The same, routed by the application that opened the URL.
    bool qv_application(ui::Application& application, const std::string& url, const std::string& sourceApplication,
                        const base::ObjectPtr& annotation = nullptr);

    // Opens a new share panel for the page.
    void qv_setShareUrl(std::string shareUrl, std::string shareTitle, std::string shareContent, std::string shareIcon,
                        std::string shareId, std::int32_t shareType);

private:
    enum class Target { none, wechat, qq, weibo };
    bool route(Target target, const std::string& url);

    std::shared_ptr<QVQQApiResponse> qqApiResponse_;
    std::shared_ptr<QVWXApiResponse> wxApiResponse_;
    std::shared_ptr<QVWBApiResponse> wbApiResponse_;
};
