/*
 * Fetches a share picture through the shared image loader, racing the load against a time-out
 * timer, and shrinks the result by the size of its JPEG before handing it to the completion.
 */
#include "shell/share/QVShareThumbnail.h"

#include "core/foundation/view/ImageColor.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/loading/ImageLoader.h"

#include <chrono>
#include <memory>

namespace {

// One fetch: whichever of the image and the time-out comes first ends it.
struct Fetch {
    QVShareThumbnail::Completion completion;
    ui::ImageLoader::Token token = 0;
    base::DelayedCall timer;
    bool done = false;

    // Both the loader callback and the timer call this; done lets the first call win and turns the
    // second into nothing. A missing picture, or one with more than 2 MiB of data, becomes the
    // placeholder.
    void finish(ui::ImagePtr image) {
        if (done) return;
        done = true;
        timer.cancel();
        if (image && image->data().size() > QVShareThumbnail::maximumBytes) image = nullptr;
        if (!image) image = ui::Image::named(QVShareThumbnail::placeholderName);
        auto callback = std::move(completion);
        if (callback) callback(QVShareThumbnail::shrink(image));
    }
};

} // namespace

void QVShareThumbnail::fetch(const std::string& url, Completion completion) {
    auto fetch = std::make_shared<Fetch>();
    fetch->completion = std::move(completion);
    auto loader = ui::ImageLoader::shared();
    fetch->token = loader->load(url, [fetch](ui::ImagePtr image) { fetch->finish(std::move(image)); });
    // The timer holds the loader weakly, so a pending time-out does not keep the loader alive.
    std::weak_ptr<ui::ImageLoader> weakLoader = loader;
    fetch->timer.start(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(timeout)),
                       [fetch, weakLoader] {
                           // On time-out the load is cancelled and the placeholder is sent
                           // instead.
                           if (auto l = weakLoader.lock()) l->cancel(fetch->token);
                           fetch->finish(nullptr);
                       });
}

std::vector<std::uint8_t> QVShareThumbnail::jpeg(const ui::ImagePtr& image) {
    if (!image) return {};
    return ui::ImageCodec::shared().encodeJpeg(*image, 1.0);
}

ui::ImagePtr QVShareThumbnail::shrink(const ui::ImagePtr& image) {
    if (!image) return nullptr;
    const double kilobytes = static_cast<double>(jpeg(image).size()) / 1024.0;
    // Example: a 64 KB JPEG gives a scale of 32 / 74, about 0.43; exactly 32 KB gives 32 / 42,
    // about 0.76; below 32 KB the image is returned as it is.
    if (kilobytes < 32) return image;
    return ImageColor::qv_scaleToSize(image, 32 / (kilobytes + 10));
}
