#pragma once

#include "core/models/records/ProductFileInfo.h"

#include <functional>
#include <memory>
#include <vector>

class QVLoadingView;
namespace ui {
class View;
class WebView;
} // namespace ui

// Fetches one of a loan's documents and shows it: the older document of
// the same kind is removed first, a progress ring shows over `host` while
// the download runs, and the web view then shows the document, or a short
// failure text (its own for a document over the downloader's size bound). Used by the instruction screen (one document) and the file
// screen. Neither holds the screen: a screen left early just drops the
// outcome, and the download itself runs on.
class QVProjectDocument {
public:
    QVProjectDocument() = delete;

    static constexpr const char* failureHtml = "下载失败，请检查您的网络连接!";

    // Removes the file that the downloader would write this document to
    // (the caches folder, "agreement." and the name's extension), when there
    // is one. Only that file: the name is the downloader's, never a path
    // made of the server's text.
    static void deleteFile(const ProductFileInfo& file);
    // Starts the download of `file` into `webView`. A document address that
    // is not a web address is refused: logged, and nothing opens.
    static void show(const std::shared_ptr<ProductFileInfo>& file, const std::shared_ptr<ui::View>& host,
                     const std::shared_ptr<ui::WebView>& webView);
    // A finished page gets 60 more points of scrollable height, so its end
    // scrolls clear of the bottom edge.
    static void didFinishLoad(ui::WebView& webView);
    // A document screen's root view, which the views that `filling` answers
    // fill whenever its size changes: pushed under the navigation bar it is
    // 64 points shorter than the screen it was made on, and the page (its
    // own viewport too) and the list keep to what is on screen.
    static std::shared_ptr<ui::View> rootFilledBy(std::function<std::vector<std::shared_ptr<ui::View>>()> filling);
};
