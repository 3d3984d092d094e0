/*
 * Turns the server's update flag into an alert that leads to the store page. Both update buttons
 * end in openStorePage. openStorePage reads the store link from the app settings and opens only an
 * https address, showing a toast when the system cannot open it.
 */
#include "shell/QVVersionUtils.h"

#include "core/foundation/view/QVToast.h"
#include "core/models/records/UpdateInfo.h"
#include "platform/base/AppSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemLog.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"

void QVVersionUtils::updateVersion(const std::shared_ptr<UpdateInfo>& updateInfo) {
    if (!updateInfo) return;
    switch (updateInfo->flag) {
    case UpdateInfo::kNoUpdate:
        return;
    case UpdateInfo::kOptionalUpdate:
        QVAlert::showWithTitle(
            base::localized("str_update_title"), std::nullopt,
            [](QVAlertView& alertView, std::int64_t buttonIndex) {
                // Any index but 1 closes the alert; 1 opens the store and leaves the alert
                // showing.
                if (buttonIndex == 1) openStorePage();
                else alertView.dismissWithClickedButtonIndex(buttonIndex, true);
            },
            base::localized("str_update_no"), {base::localized("str_update_yes")});
        return;
    case UpdateInfo::kForcedUpdate:
        // Closed by the unlock screen, it is offered again once the lock is passed.
        QVAlert::showWithTitle(
            base::localized("str_update_title"), std::nullopt, [](QVAlertView&, std::int64_t) { openStorePage(); },
            base::localized("str_update_yes"))
            ->setMustBeAnswered(true);
        return;
    default:
        ui::SystemLog::write("press unexpected index during update version");
        return;
    }
}

bool QVVersionUtils::isShouldUpdate(const std::shared_ptr<UpdateInfo>& updateInfo) {
    return updateInfo && updateInfo->flag != UpdateInfo::kNoUpdate;
}

void QVVersionUtils::openStorePage() {
    const std::string url = base::AppSettings::shared().text("/storeUrl");
    if (url.rfind("https://", 0) != 0) {
        ui::SystemLog::write("the store link is not an https address; not opened");
        return;
    }
    if (!ui::Application::shared().openURL(url)) QVToast::show(base::localized("hint_store_unavailable"));
}
