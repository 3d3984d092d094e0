/*
 * Minimised only moves the application to the background; otherwise it enters the foreground, then
 * becomes active or resigns by focus.
 */
#include "app/desktop/AppLifeCycle.h"

#include "platform/ui/Application.h"

namespace desktop {

void AppLifeCycle::follow(bool minimized, bool focused) {
    auto& application = ui::Application::shared();
    if (minimized) {
        application.moveToBackground();
        return;
    }
    application.enterForeground();
    if (focused)
        application.becomeActive();
    else
        application.resignActive();
}

} // namespace desktop
