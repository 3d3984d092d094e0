/*
 * Logs each QQ library callback by name, and for a sent message turns the result string of the
 * response into a toast.
 */
#include "shell/share/QVQQApiResponse.h"

#include "core/foundation/view/QVToast.h"

#include "platform/base/StringTable.h"
#include "platform/ui/SystemLog.h"

void QVQQApiResponse::onReq() { ui::SystemLog::write("onReq"); }

void QVQQApiResponse::onResp(const sdk::QQResponse& response) {
    ui::SystemLog::write("onResp");
    // Responses of any other type stop here, before the result is logged, and show nothing.
    if (response.type != sdk::QQResponse::sendMessageType) return;
    ui::SystemLog::write("QQ share response: " + response.result);
    // Result "0" shows the localized success hint, "-1" the library's own error description and
    // "-4" the cancel text; any other result is only logged.
    if (response.result == "0") QVToast::show(base::localized("hint_share_success"));
    else if (response.result == "-1") QVToast::show(response.errorDescription);
    else if (response.result == "-4") QVToast::show("取消分享");
}

void QVQQApiResponse::isOnlineResponse() { ui::SystemLog::write("isOnlineResponse"); }

void QVQQApiResponse::tencentDidLogin() { ui::SystemLog::write("tencentDidLogin"); }

void QVQQApiResponse::tencentDidNotLogin(bool) { ui::SystemLog::write("tencentDidNotLogin"); }

void QVQQApiResponse::tencentDidNotNetWork() { ui::SystemLog::write("tencentDidNotNetWork"); }

void QVQQApiResponse::getUserInfoResponse() { ui::SystemLog::write("getUserInfoResponse"); }
