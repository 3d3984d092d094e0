/*
 * Downloads a product's document to a local file and shows it in a web view, with a percent ring
 * centred over the host view while it loads. Any earlier file at the destination is removed before
 * the download starts. The progress and completion callbacks hold only weak references to the ring
 * and the web view. A failure loads either the too-large text or failureHtml. didFinishLoad adds
 * room below the loaded content, and rootFilledBy makes a screen-sized root that stretches the
 * views it is given.
 */
#include "screens/invest/QVProjectDocument.h"

#include "core/foundation/QVLog.h"
#include "core/transport/QVFileDownLoader.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/WebView.h"
#include "shell/QVLayoutView.h"
#include "shell/QVWebAddress.h"
#include "shell/views/QVLoadingView.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr double kRingSize = 50;
constexpr std::int32_t kRingWithPercent = 2;

} // namespace

void QVProjectDocument::deleteFile(const ProductFileInfo& file) {
    // The destination is chosen from the file name's extension alone.
    const auto path = QVFileDownLoader::destinationFor(QVFileDownLoader::pathExtensionOf(file.fileName));
    std::error_code ec;
    // The error_code overloads report a missing file or a failed removal without throwing.
    if (std::filesystem::exists(path, ec)) std::filesystem::remove(path, ec);
}

void QVProjectDocument::show(const std::shared_ptr<ProductFileInfo>& file, const std::shared_ptr<ui::View>& host,
                             const std::shared_ptr<ui::WebView>& webView) {
    // Nothing happens if any argument is null.
    if (!file || !host || !webView) return;
    if (!QVWebAddress::isAllowed(file->filepath)) {
        QVLog::warning("Document address refused, not a web address: %s", file->fileName);
        return;
    }
    deleteFile(*file);

    const ui::Size size = host->bounds().size;
    // A 50-point ring centred in the host: on 320 by 480 it sits at (135, 215).
    auto ring = std::make_shared<QVLoadingView>(
        ui::Rect{(size.width - kRingSize) / 2, (size.height - kRingSize) / 2, kRingSize, kRingSize});
    ring->setLoadingViewType(kRingWithPercent);
    host->addSubview(ring);

    std::weak_ptr<QVLoadingView> weakRing = ring;
    std::weak_ptr<ui::WebView> weakWeb = webView;
    auto progress = [weakRing](std::int64_t completed, std::int64_t total) {
        // On the downloader's thread: the ring is touched on the main queue.
        if (total <= 0) return;
        // 300 bytes of 1200 gives 0.25.
        const double fraction = static_cast<double>(completed) / static_cast<double>(total);
        base::RunLoop::main().async([weakRing, fraction] {
            if (auto shown = weakRing.lock()) shown->setProgress(fraction);
        });
    };
    auto completion = [weakRing, weakWeb](const std::filesystem::path& saved,
                                          const std::optional<QVFileDownLoader::Error>& error) {
        // The ring goes away on success and on failure alike, and the web view is shown either
        // way.
        if (auto shown = weakRing.lock()) shown->removeFromSuperview();
        auto web = weakWeb.lock();
        if (!web) return;
        web->setHidden(false);
        if (error) {
            ui::SystemLog::write("出错了==" + error->message);
            // A document too large for the phone is no network failure: the
            // text says so, and that another try would end the same way.
            const bool tooLarge = error->code == QVFileDownLoader::Error::Code::tooLarge;
            web->loadHtmlString(tooLarge ? base::localized("str_document_too_large") : failureHtml);
            return;
        }
        web->loadFile(saved);
    };
    QVFileDownLoader::shareInstance()->qv_startDownloaderWithUrl(
        file->filepath, QVFileDownLoader::pathExtensionOf(file->fileName), progress, completion);
}

void QVProjectDocument::didFinishLoad(ui::WebView& webView) {
    const auto& scroll = webView.scrollView();
    const ui::Size content = scroll->contentSize();
    // Adds 60 points of scrollable room below the document's content.
    scroll->setContentSize({content.width, content.height + 60});
}

std::shared_ptr<ui::View> QVProjectDocument::rootFilledBy(
    std::function<std::vector<std::shared_ptr<ui::View>>()> filling) {
    auto root = std::make_shared<QVLayoutView>(ui::Screen::main().bounds());
    // On each layout the filling is called anew, and every non-null view it returns is set to the
    // root's full size at the origin.
    root->setOnLayout([filling = std::move(filling)](ui::Size size) {
        for (const auto& view : filling())
            if (view) view->setFrame({{0, 0}, size});
    });
    return root;
}
