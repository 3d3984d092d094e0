#pragma once

#include "platform/sdk/QQClient.h"

#include <memory>

// Hears the QQ library: tells the user how a share ended; its other
// callbacks only write their names to the system log.
class QVQQApiResponse : public sdk::QQApiDelegate, public sdk::QQSessionDelegate {
public:
    const std::shared_ptr<sdk::QQOAuth>& tencentOAuth() const { return tencentOAuth_; }
    void setTencentOAuth(std::shared_ptr<sdk::QQOAuth> oauth) { tencentOAuth_ = std::move(oauth); }

    void onReq() override;
    void onResp(const sdk::QQResponse& response) override;
    void isOnlineResponse() override;
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;
    void getUserInfoResponse() override;

private:
    std::shared_ptr<sdk::QQOAuth> tencentOAuth_;
};
