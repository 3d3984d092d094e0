/*
 * Turns a WeChat send-message response into a toast: the localized success hint, the library's
 * error string for a common error, or the cancel text. Other kinds of response return before the
 * log line, and other codes are only logged.
 */
#include "shell/share/QVWXApiResponse.h"

#include "core/foundation/view/QVToast.h"

#include "platform/base/StringTable.h"
#include "platform/ui/SystemLog.h"

#include <string>

void QVWXApiResponse::onResp(const sdk::WeChatResponse& response) {
    if (response.kind != sdk::WeChatResponse::Kind::sendMessage) return;
    ui::SystemLog::write("WeChat share response: " + std::to_string(response.errCode));
    switch (response.errCode) {
    case sdk::WeChatResponse::success: QVToast::show(base::localized("hint_share_success")); break;
    case sdk::WeChatResponse::common: QVToast::show(response.errStr); break;
    case sdk::WeChatResponse::userCancel: QVToast::show("取消分享"); break;
    default: break;
    }
}
