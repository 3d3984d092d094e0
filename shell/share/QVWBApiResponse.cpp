/*
 * Logs each Weibo response code; on success it stores the token and user id of an authorisation,
 * replacing earlier ones, or toasts a sent share, and a user cancel toasts the cancel text. Other
 * codes are only logged.
 */
#include "shell/share/QVWBApiResponse.h"

#include "core/foundation/view/QVToast.h"

#include "platform/base/StringTable.h"
#include "platform/ui/SystemLog.h"

void QVWBApiResponse::didReceiveWeiboResponse(const sdk::WeiboResponse& response) {
    ui::SystemLog::write("Weibo response: " + std::to_string(response.statusCode));
    if (response.statusCode == sdk::WeiboResponse::success) {
        if (response.kind == sdk::WeiboResponse::Kind::authorize) {
            sinaAccessToken_ = response.accessToken;
            sinaUserId_ = response.userID;
        } else if (response.kind == sdk::WeiboResponse::Kind::sendMessage) {
            QVToast::show(base::localized("hint_share_success"));
        }
    } else if (response.statusCode == sdk::WeiboResponse::userCancel) {
        QVToast::show("取消分享");
    }
}
