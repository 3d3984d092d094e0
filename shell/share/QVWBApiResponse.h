#pragma once

#include "platform/sdk/WeiboClient.h"

#include <optional>
#include <string>

// Tells the user how a share to Weibo ended and keeps, in memory only, the
// token of the last authorisation.
class QVWBApiResponse : public sdk::WeiboDelegate {
public:
    const std::optional<std::string>& sinaAccessToken() const { return sinaAccessToken_; }
    const std::optional<std::string>& sinaUserId() const { return sinaUserId_; }

    void didReceiveWeiboRequest() override {}
    void didReceiveWeiboResponse(const sdk::WeiboResponse& response) override;

private:
    std::optional<std::string> sinaAccessToken_;
    std::optional<std::string> sinaUserId_;
};
