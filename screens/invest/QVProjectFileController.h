/*
 * Declares the screen for one document. setFileInfo has to be called before the view loads, since
 * viewDidLoad reads the document once to set the title and start the download.
 */
#pragma once

#include "core/models/records/ProductFileInfo.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>

namespace ui {
class WebView;
}

// One document of an instruction text, downloaded and shown; titled with
// the document's name.
class QVProjectFileController : public ui::ViewController, public ui::WebViewDelegate {
public:
    const std::shared_ptr<ProductFileInfo>& fileInfo() const { return fileInfo_; }
    void setFileInfo(std::shared_ptr<ProductFileInfo> file) { fileInfo_ = std::move(file); }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

    void loadView() override;
    void viewDidLoad() override;
    void didFinishLoad(ui::WebView& webView) override;

private:
    // Shares the document object with the instruction screen's list that pushed this screen.
    std::shared_ptr<ProductFileInfo> fileInfo_;
    std::shared_ptr<ui::WebView> webView_;
};
