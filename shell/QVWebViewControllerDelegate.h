#pragma once

class QVWebViewController;

// Told when a page of the web-page screen reports a success, in this order.
// Both are optional; a delegate that takes over decides where the user goes.
class QVWebViewControllerDelegate {
public:
    virtual ~QVWebViewControllerDelegate() = default;
    virtual void webViewControllerDidPopToRootViewController(QVWebViewController& controller) { (void)controller; }
    virtual void webViewControllerdDidDismissViewController(QVWebViewController& controller) { (void)controller; }
};
