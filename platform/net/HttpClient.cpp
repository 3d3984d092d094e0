#include "platform/net/HttpClient.h"

#include "platform/base/RunLoop.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>

namespace net {

struct HttpClient::Transfer {
    TaskId id = 0;
    HttpRequest request;
    TrustPolicy trust;
    Completion completion;
    Progress progress;
    std::filesystem::path destination; // empty: a data task
    std::FILE* file = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false; // the body passed request.maxBodyBytes

    ~Transfer() {
        curl_slist_free_all(headers);
        if (file) std::fclose(file);
    }
};

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t writeFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* file = static_cast<std::FILE*>(user);
    return std::fwrite(data, size, count, file) * size;
}

bool isHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

HttpError errorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::none;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpError::trust;
    case CURLE_WRITE_ERROR:
        return HttpError::file;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::cancelled;
    default:
        return HttpError::connection;
    }
}

} // namespace

std::shared_ptr<HttpClient> HttpClient::shared() {
    // The main queue is made first, so it outlives the client's worker.
    base::RunLoop::main();
    static const auto client = std::make_shared<HttpClient>();
    return client;
}

HttpClient::HttpClient() {
    // The worker may still be in a TLS handshake when the process exits,
    // after main() returns: OpenSSL's clean-up at exit would free its tables
    // under it. It is left out (the system takes the memory back); the
    // choice holds when no full set-up of OpenSSL came before this one.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    // libcurl's set-up (its global one loads the TLS library's tables) is
    // the worker's first task: the thread that makes the client, the main
    // thread at start-up, goes on at once, and the requests it hands over
    // meanwhile wait in the queue.
    worker_ = std::thread([this] {
        initialiseCurlOnce();
        multi_ = curl_multi_init();
        // Idle connections kept for reuse. libcurl's own limit follows the
        // number of transfers still added, so a burst (start-up sends eight
        // requests at once) would close most of its connections as its last
        // transfers end, and the next burst would pay their TLS handshakes
        // again.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(keptConnections));
        share_ = curl_share_init();
        // The share handle is used by the worker thread alone: no locking needed.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        run();
    });
}

HttpClient::~HttpClient() {
    bool wakeCurl = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wakeCurl = polling_; // only the worker's wait in curl knows multi_
    }
    if (wakeCurl) curl_multi_wakeup(multi_);
    idleWakeup_.wake();
    worker_.join();
    for (CURL* easy : idle_) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
}

HttpClient::TaskId HttpClient::dataTask(HttpRequest request, TrustPolicy trust, Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->trust = std::move(trust);
    transfer->completion = std::move(completion);
    return enqueue(Command{std::move(transfer)});
}

HttpClient::TaskId HttpClient::downloadTask(HttpRequest request, TrustPolicy trust,
                                            std::filesystem::path destination, Progress progress,
                                            Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->trust = std::move(trust);
    transfer->destination = std::move(destination);
    transfer->progress = std::move(progress);
    transfer->completion = std::move(completion);
    return enqueue(Command{std::move(transfer)});
}

void HttpClient::cancel(TaskId id) {
    enqueue(Command{nullptr, id});
}

HttpClient::TaskId HttpClient::enqueue(Command command) {
    TaskId id = command.id;
    bool wakeCurl = false;
    {
        std::lock_guard lock(mutex_);
        if (command.start) {
            id = nextId_++;
            command.id = id;
            command.start->id = id;
        }
        commands_.push_back(std::move(command));
        // One wakeup per wait in curl is enough; a worker that is not
        // waiting there looks at the commands before it waits again.
        wakeCurl = polling_ && !curlWoken_;
        curlWoken_ = curlWoken_ || polling_;
    }
    if (wakeCurl) curl_multi_wakeup(multi_);
    else idleWakeup_.wake(); // no system call unless the worker sleeps there
    return id;
}

void HttpClient::run() {
    for (;;) {
        std::deque<Command> commands;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            commands.swap(commands_);
        }
        for (auto& command : commands) {
            if (command.start) begin(std::move(command.start));
            else end(command.id);
        }
        if (!running_.empty()) {
            int active = 0;
            curl_multi_perform(multi_, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                if (transfer) finish(transfer, message->data.result);
            }
        }
        deliver();
        waitForWork();
    }
    for (auto& [id, transfer] : running_) {
        curl_multi_remove_handle(multi_, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    running_.clear();
}

void HttpClient::waitForWork() {
    if (running_.empty()) {
        // Nothing in flight, so nothing for curl to do until a command comes.
        const base::Wakeup::Ticket ticket = idleWakeup_.prepare();
        bool idle;
        {
            std::lock_guard lock(mutex_);
            idle = commands_.empty() && !stopping_;
        }
        if (idle) idleWakeup_.wait(ticket);
        else idleWakeup_.cancel();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!commands_.empty() || stopping_) return;
        polling_ = true;
    }
    // Returns on socket activity, curl's own next timeout, a wakeup from
    // enqueue() or, at the latest, after a second.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    std::lock_guard lock(mutex_);
    polling_ = false;
    curlWoken_ = false;
}

void HttpClient::post(Completion completion, HttpResponse response) {
    if (completion) finished_.push_back(Delivery{std::move(completion), std::move(response)});
}

void HttpClient::deliver() {
    if (finished_.empty()) return;
    // One main-queue task (and at most one wake of the main thread) for all
    // the transfers that ended in this pass.
    base::RunLoop::main().async([batch = std::move(finished_)]() mutable {
        for (Delivery& delivery : batch) delivery.completion(std::move(delivery.response));
    });
    finished_.clear(); // valid but unspecified once moved from
}

void HttpClient::begin(std::unique_ptr<Transfer> transfer) {
    const HttpRequest& request = transfer->request;
    const bool https = isHttps(request.url);
    if (https && transfer->trust.refusesEveryConnection()) {
        transfer->response.error = HttpError::trust;
        transfer->response.errorText = "no certificate is trusted";
        post(std::move(transfer->completion), std::move(transfer->response));
        return;
    }
    if (!transfer->destination.empty()) {
        transfer->file = std::fopen(transfer->destination.c_str(), "wb");
        if (!transfer->file) {
            transfer->response.error = HttpError::file;
            transfer->response.errorText = "cannot write " + transfer->destination.string();
            post(std::move(transfer->completion), std::move(transfer->response));
            return;
        }
    }

    CURL* easy = takeEasy();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (request.timeout.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    }
    if (request.followRedirects) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method == "POST") curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's form of a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (https) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (transfer->trust.mode() == TrustPolicy::Mode::pinned) {
            // The pinned certificates replace the system's authorities.
            curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
            const std::string& pem = transfer->trust.anchorsPem();
            curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
    }

    if (transfer->file) {
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer->file);
        if (transfer->progress) {
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            curl_easy_setopt(
                easy, CURLOPT_XFERINFOFUNCTION,
                +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
                    auto* self = static_cast<Transfer*>(user);
                    if (now > 0 || total > 0) self->progress(now, total);
                    return 0;
                });
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                         +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
                             auto* self = static_cast<Transfer*>(user);
                             std::string& body = self->response.body;
                             const std::size_t limit = self->request.maxBodyBytes;
                             if (limit > 0 && size * count > limit - std::min(limit, body.size())) {
                                 self->tooLarge = true;
                                 return 0; // ends the transfer
                             }
                             body.append(data, size * count);
                             return size * count;
                         });
        if (request.maxBodyBytes > 0) {
            // A declared length above the limit ends the transfer before its body.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        }
    }

    curl_multi_add_handle(multi_, easy);
    const TaskId id = transfer->id;
    running_.emplace(id, std::move(transfer));
}

CURL* HttpClient::takeEasy() {
    if (idle_.empty()) return curl_easy_init();
    CURL* easy = idle_.back();
    idle_.pop_back();
    return easy;
}

void HttpClient::recycle(CURL* easy) {
    constexpr std::size_t keep = 8;
    if (idle_.size() >= keep) {
        curl_easy_cleanup(easy);
        return;
    }
    // Back to the defaults; connections stay in the multi handle's cache.
    curl_easy_reset(easy);
    idle_.push_back(easy);
}

void HttpClient::finish(Transfer* transfer, CURLcode code) {
    auto node = running_.extract(transfer->id);
    if (node.empty()) return;
    std::unique_ptr<Transfer> owned = std::move(node.mapped());
    HttpResponse& response = owned->response;
    curl_easy_getinfo(owned->easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* type = nullptr; curl_easy_getinfo(owned->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        response.contentType = type;
    }
    response.error = errorOf(code);
    if (code != CURLE_OK) {
        response.errorText = owned->errorBuffer[0] ? owned->errorBuffer : curl_easy_strerror(code);
    }
    if (owned->tooLarge || (code == CURLE_FILESIZE_EXCEEDED && owned->destination.empty())) {
        response.error = HttpError::tooLarge;
        response.body.clear();
        response.body.shrink_to_fit();
    }
    curl_multi_remove_handle(multi_, owned->easy);
    recycle(owned->easy);
    owned->easy = nullptr;
    if (owned->file) {
        const bool closed = std::fclose(owned->file) == 0;
        owned->file = nullptr;
        if (!closed && response.error == HttpError::none) response.error = HttpError::file;
        if (response.error != HttpError::none) {
            std::error_code ignored;
            std::filesystem::remove(owned->destination, ignored);
        }
    }
    post(std::move(owned->completion), std::move(response));
}

void HttpClient::end(TaskId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    Transfer* transfer = it->second.get();
    curl_multi_remove_handle(multi_, transfer->easy);
    recycle(transfer->easy);
    transfer->easy = nullptr;
    if (transfer->file) {
        std::fclose(transfer->file);
        transfer->file = nullptr;
        std::error_code ignored;
        std::filesystem::remove(transfer->destination, ignored);
    }
    transfer->response.error = HttpError::cancelled;
    transfer->response.errorText = "cancelled";
    post(std::move(transfer->completion), std::move(transfer->response));
    running_.erase(it);
}

} // namespace net
