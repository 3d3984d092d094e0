/*
 * Loads images through three layers in turn: memory, then a disk file, then the network, with each
 * step handing its result back to the main queue before the next begins. load() registers a token
 * and either joins the address's Pending entry or creates one with a new id. diskDone, networkDone
 * and decoded each look that entry up by address and id, and stop when it has gone. finish()
 * removes the entry and answers all its waiters, while cancel() removes one waiter and gives up
 * the transfer with the last. setImage() ties a view to one token at a time through bindings_, and
 * remember() keeps the memory cache under its byte limit.
 */
#include "platform/ui/loading/ImageLoader.h"

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PlatformLog.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Url.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <mutex>

namespace ui {
namespace {

constexpr std::chrono::seconds requestTimeout{30};
// A reply larger than this is no banner or goods picture; it is dropped.
constexpr std::size_t maxImageBytes = 16 * 1024 * 1024;

std::mutex loaderMutex;
std::shared_ptr<ImageLoader>& loaderSlot() {
    static std::shared_ptr<ImageLoader> loader;
    return loader;
}

// The cache file of an address: the SHA-256 of the address in hex, so no
// part of the address ever reaches a path.
std::string digestName(const std::string& url) {
    // A SHA-256 digest is 32 bytes, so the name is 64 lowercase hex characters, high nibble first.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name.push_back(hex[digest[i] >> 4]);
        name.push_back(hex[digest[i] & 0x0F]);
    }
    return name;
}

// A missing or unreadable file gives no bytes, which the disk step of load() treats as a cache
// miss.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Built on first use under the mutex; after setShared(nullptr) the next call builds a fresh
// default.
std::shared_ptr<ImageLoader> ImageLoader::shared() {
    std::lock_guard lock(loaderMutex);
    auto& loader = loaderSlot();
    if (!loader) loader = std::make_shared<ImageLoader>(net::HttpClient::shared(), base::AppFolders::caches() / "images");
    return loader;
}

void ImageLoader::setShared(std::shared_ptr<ImageLoader> loader) {
    std::lock_guard lock(loaderMutex);
    loaderSlot() = std::move(loader);
}

ImageLoader::ImageLoader(std::shared_ptr<net::HttpClient> client, std::filesystem::path cacheFolder,
                         std::size_t memoryLimit)
    : client_(std::move(client)), folder_(std::move(cacheFolder)), memoryLimit_(memoryLimit) {}

// Stops the transfers still running; every queued callback holds a weak pointer and does nothing
// once the loader has gone.
ImageLoader::~ImageLoader() {
    for (const auto& [url, pending] : pending_)
        if (pending.task != 0 && client_) client_->cancel(pending.task);
}

std::filesystem::path ImageLoader::fileFor(const std::string& url) const { return folder_ / digestName(url); }

void ImageLoader::deliverLater(Completion completion, ImagePtr image) {
    // Even a result known now is posted to the main queue, so a completion never runs before
    // load() has returned its token.
    if (!completion) return;
    base::RunLoop::main().async([completion = std::move(completion), image = std::move(image)] { completion(image); });
}

ImageLoader::Token ImageLoader::load(const std::string& url, Completion completion) {
    const auto parsed = Url::parse(url);
    // Refused addresses and memory hits return token 0, which cancel() ignores because real tokens
    // start at 1.
    if (!parsed || !parsed->isHttpOrHttps() || parsed->host.empty()) {
        base::PlatformLog::warning("ImageLoader: only http and https image addresses are loaded");
        deliverLater(std::move(completion), nullptr);
        return 0;
    }
    if (auto image = lookup(url)) {
        deliverLater(std::move(completion), std::move(image));
        return 0;
    }
    const Token token = nextToken_++;
    tokens_[token] = url;
    // try_emplace creates an entry only for the first waiter of an address; later waiters are only
    // appended to it.
    auto [it, fresh] = pending_.try_emplace(url);
    it->second.waiters.push_back({token, std::move(completion)});
    if (!fresh) return token; // the load under way serves this one too

    // Each entry gets a new id. If every waiter cancels and the address is asked for again,
    // callbacks of the old entry carry the old id, and pending() turns them away.
    const std::uint64_t id = it->second.id = nextPending_++;
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    // The path and the current codec are captured on the main queue, so the disk queue reads no
    // loader state.
    disk_.async([weak, url, id, path = fileFor(url), codec = ImageCodec::current()] {
        ImagePtr image;
        if (auto bytes = readAll(path); !bytes.empty()) {
            std::string error;
            image = codec->tryDecode(bytes, error); // a damaged cache file is fetched again
        }
        base::RunLoop::main().async([weak, url, id, image = std::move(image)]() mutable {
            if (auto self = weak.lock()) self->diskDone(url, id, std::move(image));
        });
    });
    return token;
}

ImageLoader::Pending* ImageLoader::pending(const std::string& url, std::uint64_t id) {
    auto it = pending_.find(url);
    return it == pending_.end() || it->second.id != id ? nullptr : &it->second;
}

void ImageLoader::diskDone(const std::string& url, std::uint64_t id, ImagePtr image) {
    Pending* entry = pending(url, id);
    if (!entry) return; // every waiter cancelled
    // A disk hit goes into memory and answers at once, with no network request.
    if (image) {
        remember(url, image);
        return finish(url, image);
    }
    net::HttpRequest request;
    request.url = url;
    // The fetch is bounded at 30 seconds and uses the system's trust policy.
    request.timeout = requestTimeout;
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    // The task id is kept so that cancel() and the destructor can stop the transfer.
    entry->task = client_->dataTask(std::move(request), net::TrustPolicy::system(),
                                    [weak, url, id](net::HttpResponse response) {
                                        if (auto self = weak.lock()) self->networkDone(url, id, response);
                                    });
}

void ImageLoader::networkDone(const std::string& url, std::uint64_t id, const net::HttpResponse& response) {
    Pending* entry = pending(url, id);
    if (!entry) return; // cancelled
    // The transfer is over, so a later cancel must not pass its id to the client.
    entry->task = 0;
    // A failure, any status outside 200 to 299, or a body over 16 MiB gives no image, and nothing
    // is cached.
    if (response.failed() || response.status < 200 || response.status >= 300 || response.body.size() > maxImageBytes)
        return finish(url, nullptr);
    // Decoding takes a while for a large picture: not on the main queue.
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    disk_.async([weak, url, id, folder = folder_, path = fileFor(url), body = response.body,
                 codec = ImageCodec::current()] {
        std::string error;
        auto image = codec->tryDecode(std::vector<std::uint8_t>(body.begin(), body.end()), error);
        // Only a body that decodes is written to the disk cache, through AtomicFile, with the
        // folder created first. This happens even if every waiter cancelled meanwhile, so a later
        // load finds the file on disk.
        if (image) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (!base::AtomicFile::write(path, body))
                base::PlatformLog::warning("ImageLoader: an image could not be written to the disk cache");
        } else {
            base::PlatformLog::warning("ImageLoader: a downloaded image cannot be shown: " + error);
        }
        base::RunLoop::main().async([weak, url, id, image = std::move(image)] {
            if (auto self = weak.lock()) self->decoded(url, id, image);
        });
    });
}

void ImageLoader::decoded(const std::string& url, std::uint64_t id, const ImagePtr& image) {
    if (!pending(url, id)) return; // cancelled
    if (image) remember(url, image);
    finish(url, image);
}

void ImageLoader::finish(const std::string& url, const ImagePtr& image) {
    // Extracted before any completion runs, so a completion that loads the same address starts a
    // new entry. The tokens are erased first, so a cancel made from inside a completion does
    // nothing.
    auto node = pending_.extract(url);
    if (node.empty()) return;
    for (const Waiter& waiter : node.mapped().waiters) tokens_.erase(waiter.token);
    for (Waiter& waiter : node.mapped().waiters)
        if (waiter.completion) waiter.completion(image);
}

void ImageLoader::cancel(Token token) {
    auto t = tokens_.find(token);
    if (t == tokens_.end()) return;
    const std::string url = t->second;
    tokens_.erase(t);
    auto p = pending_.find(url);
    if (p == pending_.end()) return;
    auto& waiters = p->second.waiters;
    std::erase_if(waiters, [&](const Waiter& w) { return w.token == token; });
    // Other waiters keep the transfer going. When the last waiter leaves, the transfer ends, and
    // any disk or decode step still in flight is later dropped by pending().
    if (!waiters.empty()) return;
    if (p->second.task != 0) client_->cancel(p->second.task);
    pending_.erase(p);
}

void ImageLoader::setImage(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder) {
    if (!view) return;
    // Bindings are keyed by the view's address; the weak pointer is what tells whether the view
    // still exists.
    const ImageView* key = view.get();
    std::weak_ptr<ImageView> weakView = view;
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    ImagePtr image = lookup(url);
    // The token is known only once load() returns; the completion runs later.
    auto token = std::make_shared<Token>(0);
    // Asked before the view's earlier load is given up: a load of the address
    // that one waits for joins its transfer instead of starting another.
    if (!image) {
        *token = load(url, [weak, weakView, key, token](ImagePtr loaded) {
            auto self = weak.lock();
            if (!self) return;
            auto it = self->bindings_.find(key);
            if (it == self->bindings_.end() || it->second.token != *token) return; // replaced meanwhile
            self->bindings_.erase(it);
            auto shown = weakView.lock();
            if (!shown) return;
            shown->endPendingLoad();
            // A null image leaves the placeholder in place.
            if (loaded) shown->setImage(std::move(loaded));
        });
    }
    // The earlier binding is cancelled only after the new load has joined, so a transfer for the
    // same address keeps at least one waiter and is not stopped.
    if (auto old = bindings_.find(key); old != bindings_.end()) {
        cancel(old->second.token);
        bindings_.erase(old);
    }
    // A memory hit shows now and leaves the token at 0, so no binding is kept. The same holds for
    // an address that load() refuses: its later null completion finds no binding with a matching
    // token.
    view->setImage(image ? std::move(image) : std::move(placeholder));
    if (*token == 0) return;
    bindings_[key] = {weakView, *token};
    // The view set or cleared by its owner before the image came, or gone:
    // the load is no longer wanted.
    view->setPendingLoad([weak, key, token] {
        auto self = weak.lock();
        if (!self) return;
        auto it = self->bindings_.find(key);
        // A hook left over from an earlier binding of this view finds a different token and does
        // nothing.
        if (it == self->bindings_.end() || it->second.token != *token) return;
        self->cancel(it->second.token);
        self->bindings_.erase(it);
    });
}

// Unlike lookup(), this leaves the recency order untouched.
ImagePtr ImageLoader::memoryCachedImage(const std::string& url) const {
    auto it = memory_.find(url);
    return it == memory_.end() ? nullptr : it->second->image;
}

ImagePtr ImageLoader::lookup(const std::string& url) {
    auto it = memory_.find(url);
    if (it == memory_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second); // now the most recent
    return it->second->image;
}

void ImageLoader::remember(const std::string& url, const ImagePtr& image) {
    // A replaced entry is removed first, so its cost is not counted twice.
    if (auto old = memory_.find(url); old != memory_.end()) {
        memoryUsed_ -= old->second->cost;
        lru_.erase(old->second);
        memory_.erase(old);
    }
    // The cost is the encoded bytes plus the pixel bytes, with a minimum of 1. An image larger
    // than the whole limit is not kept, and its old entry is already gone.
    const std::size_t cost = std::max<std::size_t>(image->data().size() + image->pixels().size(), 1);
    if (cost > memoryLimit_) return;
    lru_.push_front({url, image, cost});
    memory_[url] = lru_.begin();
    memoryUsed_ += cost;
    // Evicts from the least recent end. The new entry is at the front and its cost is within the
    // limit, so it is never evicted itself. For example, with a 32 MiB limit, 30 MiB used and a 4
    // MiB image, the total is 34 MiB, so the oldest entries go until it is 32 MiB or less.
    while (memoryUsed_ > memoryLimit_ && !lru_.empty()) {
        memoryUsed_ -= lru_.back().cost;
        memory_.erase(lru_.back().url);
        lru_.pop_back();
    }
}

// Pending loads and the disk cache are left as they are.
void ImageLoader::clearMemory() {
    lru_.clear();
    memory_.clear();
    memoryUsed_ = 0;
}

void ImageLoader::clearDisk() {
    // sync waits for the disk work queued before it, then removes the folder with all its files;
    // any error is ignored.
    disk_.sync([folder = folder_] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

} // namespace ui
