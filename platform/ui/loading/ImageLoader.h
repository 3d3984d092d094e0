#pragma once

#include "platform/base/SerialQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class ImageView;

// Loads images by address for image views: from a memory cache, then from a
// disk cache in the caches folder, then over the HTTP client with the
// system's trust (the ordinary certificate checks). Only http and https
// addresses are loaded; anything else (file:, data:, a text that is no URL)
// is refused without a request. Requests for one address share a single
// transfer; when the last of them is cancelled, or the loader ends, the
// transfer is cancelled with it. A reply that does not decode (no image, a
// damaged or cut-off one) gives no image and a warning that says why; it is
// not cached. Disk reads and writes and decoding run on a queue of their
// own; completions run on the main queue. Main thread only.
class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
public:
    using Completion = std::function<void(ImagePtr image)>; // null: no image
    using Token = std::uint64_t;                             // 0 is never a token

    static constexpr std::size_t defaultMemoryLimit = 32 * 1024 * 1024;

    // The loader of the app: the shared HTTP client, "<caches>/images".
    static std::shared_ptr<ImageLoader> shared();
    // Tests install their own; null restores the default.
    static void setShared(std::shared_ptr<ImageLoader> loader);

    // Make it with std::make_shared.
    ImageLoader(std::shared_ptr<net::HttpClient> client, std::filesystem::path cacheFolder,
                std::size_t memoryLimit = defaultMemoryLimit);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The completion always runs later on the main queue, once, unless the
    // load is cancelled first.
    Token load(const std::string& url, Completion completion);
    void cancel(Token token);

    // Shows `placeholder` in the view until the image of `url` has arrived
    // (an image in memory shows at once). A later call for the same view
    // replaces this one (the same address again keeps the load under way);
    // a view that goes, or is given another image, gives its load up, and
    // the transfer ends with the last load that waits for it.
    void setImage(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder);

    ImagePtr memoryCachedImage(const std::string& url) const;
    void clearMemory();
    // Removes the disk cache's files (waits for the disk queue).
    void clearDisk();
    const std::filesystem::path& cacheFolder() const { return folder_; }

private:
    struct Waiter {
        Token token;
        Completion completion;
    };
    // The one load under way for an address, whatever it is doing: looking
    // at the disk, transferring (`task`) or decoding. It ends when it has
    // answered or its last waiter has cancelled; answers come back with its
    // id, and those of an entry that has ended start nothing.
    struct Pending {
        std::uint64_t id = 0;
        std::vector<Waiter> waiters;
        net::HttpClient::TaskId task = 0;
    };
    struct Cached {
        std::string url;
        ImagePtr image;
        std::size_t cost;
    };
    struct Binding {
        std::weak_ptr<ImageView> view;
        Token token;
    };

    std::filesystem::path fileFor(const std::string& url) const;
    // The entry of `url` if it is still the one with `id`.
    Pending* pending(const std::string& url, std::uint64_t id);
    void diskDone(const std::string& url, std::uint64_t id, ImagePtr image);
    void networkDone(const std::string& url, std::uint64_t id, const net::HttpResponse& response);
    void decoded(const std::string& url, std::uint64_t id, const ImagePtr& image);
    void finish(const std::string& url, const ImagePtr& image);
    void remember(const std::string& url, const ImagePtr& image);
    ImagePtr lookup(const std::string& url); // a memory hit becomes the most recent
    void deliverLater(Completion completion, ImagePtr image);

    std::shared_ptr<net::HttpClient> client_;
    std::filesystem::path folder_;
    std::size_t memoryLimit_;
    std::size_t memoryUsed_ = 0;
    std::list<Cached> lru_; // most recent first
    std::unordered_map<std::string, std::list<Cached>::iterator> memory_;
    std::unordered_map<std::string, Pending> pending_;
    std::unordered_map<Token, std::string> tokens_;
    std::unordered_map<const ImageView*, Binding> bindings_;
    Token nextToken_ = 1;
    std::uint64_t nextPending_ = 1;
    base::SerialQueue disk_{"ImageLoaderDisk"};
};

} // namespace ui
