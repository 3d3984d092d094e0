#include "platform/net/HttpClient.h"

#include "platform/base/PlatformLog.h"
#include "platform/base/RunLoop.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
    std::size_t written = 0; // into the file
    CURL* easy = nullptr;
    const CurlLibrary* curl = nullptr; // frees the headers
    curl_slist* headers = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false; // the body passed request.maxBodyBytes
    bool headIn = false;   // a head-only request's head is in: its body was refused

    ~Transfer() {
        if (headers) curl->slistFreeAll(headers);
        if (file) std::fclose(file);
    }
};

namespace {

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
    // Loading libcurl and its set-up (its global one loads the TLS
    // library's tables) are the worker's first task: the thread that makes
    // the client, the main thread at start-up, goes on at once, and the
    // requests it hands over meanwhile wait in the queue.
    worker_ = std::thread([this] {
        std::string error;
        if (const CurlLibrary* curl = CurlLibrary::load(error)) {
            start(curl);
        } else {
            // Every request is answered with the reason, none is sent.
            unavailable_ = error + "; reinstall the client's libraries";
            base::PlatformLog::error("HTTP client: " + unavailable_);
        }
        run();
    });
}

void HttpClient::start(const CurlLibrary* curl) {
    curl_ = curl;
    multi_ = curl_->multiInit();
    // Idle connections kept for reuse. libcurl's own limit follows the
    // number of transfers still added, so a burst (start-up sends eight
    // requests at once) would close most of its connections as its last
    // transfers end, and the next burst would pay their TLS handshakes
    // again.
    curl_->multiSetopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(keptConnections));
    share_ = curl_->shareInit();
    // The share handle is used by the worker thread alone: no locking needed.
    curl_->shareSetopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_->shareSetopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

HttpClient::~HttpClient() {
    bool wakeCurl = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wakeCurl = polling_; // only the worker's wait in curl knows multi_
    }
    if (wakeCurl) curl_->multiWakeup(multi_);
    idleWakeup_.wake();
    worker_.join();
    if (!curl_) return;
    for (CURL* easy : idle_) curl_->easyCleanup(easy);
    curl_->multiCleanup(multi_);
    curl_->shareCleanup(share_);
}

HttpClient::TaskId HttpClient::dataTask(HttpRequest request, TrustPolicy trust, Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->trust = site_.forRequest(request.url, std::move(trust));
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    return enqueue(Command{std::move(transfer)});
}

HttpClient::TaskId HttpClient::downloadTask(HttpRequest request, TrustPolicy trust,
                                            std::filesystem::path destination, Progress progress,
                                            Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->trust = site_.forRequest(request.url, std::move(trust));
    transfer->request = std::move(request);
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
    if (wakeCurl) curl_->multiWakeup(multi_);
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
            curl_->multiPerform(multi_, &active);
            int left = 0;
            while (CURLMsg* message = curl_->multiInfoRead(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                if (transfer) finish(transfer, message->data.result);
            }
        }
        deliver();
        waitForWork();
    }
    for (auto& [id, transfer] : running_) {
        curl_->multiRemoveHandle(multi_, transfer->easy);
        curl_->easyCleanup(transfer->easy);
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
    curl_->multiPoll(multi_, nullptr, 0, 1000, nullptr);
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
    if (!curl_) {
        transfer->response.error = HttpError::connection;
        transfer->response.errorText = unavailable_;
        post(std::move(transfer->completion), std::move(transfer->response));
        return;
    }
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
    transfer->curl = curl_;
    curl_->easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easySetopt(easy, CURLOPT_SHARE, share_);
    curl_->easySetopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (request.timeout.count() > 0) {
        curl_->easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    }
    if (request.idleTimeout.count() > 0) {
        // Less than a byte a second for that long: no byte at all, the
        // connection's set-up included.
        const long seconds = static_cast<long>(
            std::max<std::int64_t>(1, std::chrono::ceil<std::chrono::seconds>(request.idleTimeout).count()));
        curl_->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
        curl_->easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_->easySetopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    }
    if (request.maxBodyBytes > 0) {
        // A declared length above the limit ends the transfer before its body.
        curl_->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
    if (request.followRedirects) {
        curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easySetopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    if (request.method == "GET") {
        curl_->easySetopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_->easySetopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method == "POST") curl_->easySetopt(easy, CURLOPT_POST, 1L);
        else curl_->easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_->easySetopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's form of a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_->slistAppend(transfer->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    transfer->headers = curl_->slistAppend(transfer->headers, "Expect:");
    curl_->easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (https) {
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (transfer->trust.mode() == TrustPolicy::Mode::pinned) {
            // The pinned certificates replace the system's authorities.
            curl_->easySetopt(easy, CURLOPT_CAINFO, nullptr);
            curl_->easySetopt(easy, CURLOPT_CAPATH, nullptr);
            const std::string& pem = transfer->trust.anchorsPem();
            curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
            curl_->easySetopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
    }

    if (transfer->file) {
        curl_->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION,
                          +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
                              auto* self = static_cast<Transfer*>(user);
                              const std::size_t limit = self->request.maxBodyBytes;
                              if (limit > 0 && size * count > limit - std::min(limit, self->written)) {
                                  self->tooLarge = true;
                                  return 0; // ends the transfer
                              }
                              const std::size_t put = std::fwrite(data, 1, size * count, self->file);
                              self->written += put;
                              return put;
                          });
        if (transfer->progress) {
            curl_->easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_->easySetopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            curl_->easySetopt(
                easy, CURLOPT_XFERINFOFUNCTION,
                +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
                    auto* self = static_cast<Transfer*>(user);
                    if (now > 0 || total > 0) self->progress(now, total);
                    return 0;
                });
        }
    } else {
        curl_->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION,
                         +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
                             auto* self = static_cast<Transfer*>(user);
                             if (self->request.headOnly) {
                                 self->headIn = true;
                                 return 0; // ends the transfer
                             }
                             std::string& body = self->response.body;
                             const std::size_t limit = self->request.maxBodyBytes;
                             if (limit > 0 && size * count > limit - std::min(limit, body.size())) {
                                 self->tooLarge = true;
                                 return 0; // ends the transfer
                             }
                             body.append(data, size * count);
                             return size * count;
                         });
    }

    curl_->multiAddHandle(multi_, easy);
    const TaskId id = transfer->id;
    running_.emplace(id, std::move(transfer));
}

CURL* HttpClient::takeEasy() {
    if (idle_.empty()) return curl_->easyInit();
    CURL* easy = idle_.back();
    idle_.pop_back();
    return easy;
}

void HttpClient::recycle(CURL* easy) {
    constexpr std::size_t keep = 8;
    if (idle_.size() >= keep) {
        curl_->easyCleanup(easy);
        return;
    }
    // Back to the defaults; connections stay in the multi handle's cache.
    curl_->easyReset(easy);
    idle_.push_back(easy);
}

void HttpClient::finish(Transfer* transfer, CURLcode code) {
    auto node = running_.extract(transfer->id);
    if (node.empty()) return;
    std::unique_ptr<Transfer> owned = std::move(node.mapped());
    HttpResponse& response = owned->response;
    curl_->easyGetinfo(owned->easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* type = nullptr; curl_->easyGetinfo(owned->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        response.contentType = type;
    }
    if (owned->headIn && code == CURLE_WRITE_ERROR) code = CURLE_OK;
    response.error = errorOf(code);
    if (code != CURLE_OK) {
        response.errorText = owned->errorBuffer[0] ? owned->errorBuffer : curl_->easyStrerror(code);
    }
    if (owned->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpError::tooLarge;
        response.body.clear();
        response.body.shrink_to_fit();
    }
    curl_->multiRemoveHandle(multi_, owned->easy);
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
    curl_->multiRemoveHandle(multi_, transfer->easy);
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
