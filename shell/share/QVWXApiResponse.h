#pragma once

#include "platform/sdk/WeChatClient.h"

// Tells the user how a share to WeChat ended.
class QVWXApiResponse : public sdk::WeChatDelegate {
public:
    void onReq() override {}
    void onResp(const sdk::WeChatResponse& response) override;
};
