/*
 * Shows one document on its own screen. The root view keeps the web view filled to its size.
 * viewDidLoad makes the web view hidden and hands it, with the document, to QVProjectDocument,
 * which also gives a finished page its extra scroll room.
 */
#include "screens/invest/QVProjectFileController.h"

#include "platform/ui/WebView.h"
#include "screens/invest/QVProjectDocument.h"

void QVProjectFileController::loadView() {
    // Weak, so the root view's filling callback does not keep the screen alive; once the screen is
    // gone it fills nothing.
    std::weak_ptr<QVProjectFileController> weak = std::static_pointer_cast<QVProjectFileController>(sharedSelf());
    setView(QVProjectDocument::rootFilledBy([weak]() -> std::vector<std::shared_ptr<ui::View>> {
        const auto self = weak.lock();
        if (!self) return {};
        return {self->webView_};
    }));
}

void QVProjectFileController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView_ = std::make_shared<ui::WebView>(view()->bounds());
    webView_->setHidden(true);
    webView_->setDelegate(std::dynamic_pointer_cast<ui::WebViewDelegate>(sharedSelf()));
    view()->addSubview(webView_);
    // With no document set before the view loads, the web view stays hidden and the screen
    // untitled.
    if (!fileInfo_) return;
    navigationItem().setTitle(fileInfo_->fileName);
    QVProjectDocument::show(fileInfo_, view(), webView_);
}

void QVProjectFileController::didFinishLoad(ui::WebView& webView) { QVProjectDocument::didFinishLoad(webView); }
