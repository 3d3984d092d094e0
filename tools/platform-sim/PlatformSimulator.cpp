/*
 * Serves the simulator over cpp-httplib, plain or over OpenSSL TLS. start() binds and runs the
 * server on a thread of its own. Every request passes through one handler, which turns it into a
 * RecordedRequest (the command from the path, params from the query, a form or a JSON body) and
 * hands it to serve(). serve() records the request and, under mutex_, settles its fault and reply
 * source; outside the lock it then builds the reply (raw, agreement page, static file, queued or
 * computed JSON, payment page or 404) and shapes it by the fault. stop() wakes delayed faults,
 * shuts open connections and joins the thread.
 */
#include "tools/platform-sim/PlatformSimulator.h"

#include "tools/platform-sim/BaseAddress.h"
#include "tools/platform-sim/ConnectionThreads.h"
#include "tools/platform-sim/FundsFlowPeriod.h"
#include "tools/platform-sim/WebPages.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <limits>
#include <system_error>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace sim {

namespace {

// Under this prefix the command is the rest of the path ("/message/login" gives "login"). Any
// other path only loses its leading slash ("/start-queryMoney" gives "start-queryMoney").
constexpr std::string_view commandPrefix = "/message/";
constexpr std::string_view agreementPrefix = "/static/agreement/";
constexpr const char* jsonType = "application/json;charset=UTF-8";

// Pseudo-headers that the HTTP library adds to every request it receives.
bool isPseudoHeader(const std::string& name) {
    // These names are left out of the recorded headers, so tests see only what the client sent.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// The platform's static agreement pages: GET /static/agreement/NAME.html.
bool isAgreementPage(const RecordedRequest& request) {
    const std::string& path = request.path;
    // The size check keeps compare() in range. For "/static/agreement/risk.html" the name taken in
    // serve() is "risk".
    return request.method == "GET" && path.rfind(agreementPrefix, 0) == 0 && path.size() > 5 &&
           path.compare(path.size() - 5, 5, ".html") == 0;
}

// Returns -1 for a non-hex character, which makes formDecode copy a malformed escape unchanged.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" becomes a space and "%41" becomes "A". A "%" not followed by two hex digits, as in "%4" at
// the end, is copied literally.
std::string formDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Every value is a string. "a=1&b&c=x+y" gives {"a":"1","b":"","c":"x y"}; empty pairs from "&&"
// are skipped, and a repeated key keeps its last value.
nlohmann::json parseForm(std::string_view body) {
    nlohmann::json fields = nlohmann::json::object();
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            const std::string key = formDecode(pair.substr(0, equals));
            fields[key] = equals == std::string_view::npos ? std::string() : formDecode(pair.substr(equals + 1));
        }
        // A trailing "&" leaves an empty body, which ends the loop on its next test.
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

bool isFormType(const std::string& contentType) {
    // A prefix match, so a "; charset=..." suffix still counts as a form.
    return contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
}

// Ports arrive in network byte order. Any other family gives -1, which never equals a bound port.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// A Host header's name (a name, an IPv4 or a bracketed IPv6 address) and
// port, nothing else that could change an address's shape.
bool isPlainHostHeader(std::string_view host) {
    // Any other character, such as "/" or "@", sends baseUrlFor back to baseUrl().
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    });
}

int handshakeIndex() {
    // Allocated once for the whole process and shared by every connection. onTlsInfo stores a
    // non-null mark under it to count each connection a single time.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

} // namespace

PlatformSimulator::PlatformSimulator(SimulatorOptions options) : options_(std::move(options)) {
    // Without a fixture folder the store and static files stay empty until loadFixtures(). Skipped
    // fixture files are not collected here.
    if (options_.fixtures.empty()) return;
    fixtures_.load(options_.fixtures);
    staticFiles_.useFixtures(options_.fixtures);
}

PlatformSimulator::~PlatformSimulator() {
    stop();
}

std::string PlatformSimulator::baseUrl() const {
    // port_ is 0 before start() and after a failed one, so the address is only usable while
    // running.
    return std::string(options_.tls ? "https://" : "http://") + options_.host + ":" + std::to_string(port_) + "/";
}

std::string PlatformSimulator::baseUrlFor(const RecordedRequest& request) const {
    const std::string host = request.header("Host");
    if (!isPlainHostHeader(host)) return baseUrl();
    // The Host header is used as sent, port included, so replies point at the address the client
    // actually dialled.
    return std::string(options_.tls ? "https://" : "http://") + host + "/";
}

void PlatformSimulator::onTlsInfo(const SSL* connection, int where) {
    if (!(where & SSL_CB_HANDSHAKE_DONE)) return;
    auto* ssl = const_cast<SSL*>(connection);
    // TLS 1.3 can signal the end of a handshake more than once per connection.
    if (SSL_get_ex_data(ssl, handshakeIndex())) return;
    SSL_set_ex_data(ssl, handshakeIndex(), ssl);
    // The simulator is found through the context's app data, which start() sets before any
    // connection exists. The callback is static because it is installed as a plain C function
    // pointer.
    auto* self = static_cast<PlatformSimulator*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (!self) return;
    self->handshakes_.fetch_add(1);
    if (SSL_session_reused(ssl)) self->resumptions_.fetch_add(1);
}

bool PlatformSimulator::start() {
    // A second call while running does nothing and reports success.
    if (running_.load()) return true;
    // A client that goes away mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    if (options_.tls) {
        auto server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& ctx) {
            const std::string certificate = options_.certificate.string();
            const std::string key = options_.key.string();
            if (SSL_CTX_use_certificate_chain_file(&ctx, certificate.c_str()) != 1 ||
                SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) != 1 ||
                SSL_CTX_check_private_key(&ctx) != 1) {
                // Returning false leaves the server invalid, so start() fails at is_valid() below.
                return false;
            }
            SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
            SSL_CTX_set_app_data(&ctx, this);
            // A lambda without captures converts to the function pointer OpenSSL expects.
            SSL_CTX_set_info_callback(&ctx, [](const SSL* ssl, int where, int) { onTlsInfo(ssl, where); });
            return true;
        });
        if (!server->is_valid()) return false;
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }

    // Parameters come from the query for GET, from the form body for form posts, and otherwise
    // from the body as JSON. Parsing runs without exceptions, so an empty or invalid body records
    // null params.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest request;
        request.method = req.method;
        request.path = req.path;
        request.command = req.path.rfind(commandPrefix, 0) == 0 ? req.path.substr(commandPrefix.size())
                                                                 : req.path.substr(req.path.empty() ? 0 : 1);
        for (const auto& [name, value] : req.headers) {
            if (!isPseudoHeader(name)) request.headers.emplace_back(name, value);
        }
        request.body = req.body;
        if (req.method == "GET") {
            request.params = nlohmann::json::object();
            // For a repeated query key the value iterated last is kept.
            for (const auto& [key, value] : req.params) request.params[key] = value;
        } else if (isFormType(req.get_header_value("Content-Type"))) {
            request.params = parseForm(req.body);
        } else {
            request.params = nlohmann::json::parse(req.body, nullptr, false);
            if (request.params.is_discarded()) request.params = nullptr;
        }
        serve(std::move(request), req.remote_port, res);
    };
    server_->new_task_queue = [] { return new ConnectionThreads; };
    // The listening socket, seen as it is made. Its address may be taken
    // again at once, but not shared with another server on the same port.
    auto listener = std::make_shared<int>(-1);
    server_->set_socket_options([listener](int fd) {
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listener = fd;
    });
    // Every path, for both methods, reaches the single handler above; routing happens in serve().
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->set_tcp_nodelay(true); // headers and body go out as separate writes
    // A very large count keeps long-lived test connections from being closed after a number of
    // requests.
    server_->set_keep_alive_max_count(1'000'000);
    server_->set_keep_alive_timeout(options_.keepAliveSeconds);
    server_->set_read_timeout(options_.readTimeoutSeconds, 0);

    if (options_.port == 0) {
        // bind_to_any_port returns the chosen port or a negative value. A fixed port comes back
        // only when bind_to_port succeeds.
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        // Dropping the server and zeroing the port leaves the object as before, so start() can be
        // tried again.
        server_.reset();
        port_ = 0;
        return false;
    }
    // The library listens with a backlog of 5. A client opening more
    // connections at once than that, before the accepting thread has run,
    // would see the rest dropped and tried again a second or more later.
    listen(*listener, SOMAXCONN);
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock so that, after an earlier stop(), waitOrStop() does not end a
        // delay at once.
        stopping_ = false;
    }
    running_.store(true);
    // The thread gets a raw pointer. server_ still owns the server and is only reset after the
    // thread is joined.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // stop() can end the server only once it runs.
    while (!server_->is_running() && thread_.joinable()) std::this_thread::yield();
    return true;
}

void PlatformSimulator::stop() {
    // exchange makes stop() idempotent; the destructor's call after an explicit stop() returns
    // here.
    if (!running_.exchange(false)) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Requests sleeping in waitOrStop() wake now and answer 503, so they do not hold up the join
    // below.
    stopWake_.notify_all();
    server_->stop();
    // Idle kept-alive connections would otherwise hold the server's threads
    // until their time-out.
    closeConnections(std::nullopt);
    thread_.join();
    server_.reset();
}

void PlatformSimulator::closeConnections(std::optional<int> remotePort) {
    std::error_code ec;
    // Scans the process's own descriptors (Linux /proc). Names that are not numbers are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        // Only sockets whose local port is the simulator's port are considered, which selects its
        // server side of each connection.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || portOf(local) != port_) continue;
        sockaddr_storage peer{};
        length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue; // the listener
        // With a remote port only that client's connection is shut; with none every accepted
        // connection is.
        if (remotePort && portOf(peer) != *remotePort) continue;
        // Shut, not closed: the server still owns the descriptor.
        shutdown(fd, SHUT_RDWR);
    }
}

bool PlatformSimulator::waitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // True when the whole delay passed and false when stop() was requested meanwhile.
    return !stopWake_.wait_for(lock, delay, [this] { return stopping_; });
}

std::optional<Fault> PlatformSimulator::takeFaultLocked(const std::string& command) {
    auto it = faults_.find(command);
    if (it == faults_.end()) return std::nullopt;
    Fault fault = it->second;
    // A fault with a count is removed when it reaches 0. With times 2 the first request leaves 1
    // and the second erases it; a fault without a count stays until cleared.
    if (it->second.times && --*it->second.times <= 0) faults_.erase(it);
    return fault;
}

std::optional<nlohmann::json> PlatformSimulator::takeQueuedLocked(const std::string& command) {
    auto queue = queued_.find(command);
    // Replies come out first in, first out. An emptied queue stays in the map and answers none.
    if (queue == queued_.end() || queue->second.empty()) return std::nullopt;
    Json reply = std::move(queue->second.front());
    queue->second.pop_front();
    return reply;
}

std::optional<nlohmann::json> PlatformSimulator::jsonReplyFor(const RecordedRequest& request) {
    std::shared_ptr<Handler> handler;
    {
        std::lock_guard lock(mutex_);
        if (auto it = handlers_.find(request.command); it != handlers_.end()) {
            // Only the shared pointer is taken under the lock. The handler runs outside it, so it
            // may call the simulator's own locked methods, and replacing it meanwhile does not
            // destroy it mid-call.
            handler = it->second;
        } else if (auto set = replies_.find(request.command); set != replies_.end()) {
            return set->second;
        } else if (request.command == FundsFlowPeriod::command) {
            // FundsFlowPeriod answers none for a whole-list request, and the fixtures then reply
            // as they stand.
            if (auto filtered = FundsFlowPeriod::reply(fixtures_, request.params, options_.today)) return filtered;
            return fixtures_.replyFor(request.command, request.params);
        } else {
            return fixtures_.replyFor(request.command, request.params);
        }
    }
    return (*handler)(request);
}

void PlatformSimulator::serve(RecordedRequest request, int remotePort, httplib::Response& res) {
    std::shared_ptr<std::function<void(const RecordedRequest&)>> observer;
    std::optional<Fault> fault;
    std::optional<RawReply> raw;
    std::shared_ptr<RawHandler> rawHandler;
    std::optional<std::filesystem::path> filePath;
    std::optional<Json> queued;
    {
        // What answers a request is settled when it is recorded: a test that
        // has seen the request arrive and then queues a reply or a fault is
        // answering the next request, never this one.
        std::lock_guard lock(mutex_);
        // recorded_ is never reset, so sequences stay unique across clearRequests().
        request.sequence = recorded_++;
        requests_.push_back(request);
        observer = observer_;
        // The fault is taken, and its count spent, by every request of the command, whatever
        // source ends up answering it.
        fault = takeFaultLocked(request.command);
        if (auto it = rawHandlers_.find(request.command); it != rawHandlers_.end()) rawHandler = it->second;
        else if (auto it = rawReplies_.find(request.command); it != rawReplies_.end()) raw = it->second;
        else if (request.method == "GET" && !isAgreementPage(request)) filePath = staticFiles_.locate(request.path);
        // A queued reply is consumed only when nothing ahead of it answers and the connection will
        // not be shut, so otherwise it waits for the next request.
        if (!raw && !rawHandler && !filePath && !isAgreementPage(request) && !(fault && fault->closeConnection))
            queued = takeQueuedLocked(request.command);
    }
    // The observer runs outside the lock, after recording and before any fault delay.
    if (observer) (*observer)(request);
    // A delay cut short by stop() answers 503 with no body.
    if (fault && fault->delay.count() > 0 && !waitOrStop(fault->delay)) {
        res.status = 503;
        return;
    }
    if (fault && fault->closeConnection) {
        // Shuts this client's connection, found by its remote port. The status set below is only
        // what the library would try to write.
        closeConnections(remotePort);
        res.status = 500;
        return;
    }

    // The raw handler runs outside the lock, like JSON handlers.
    if (rawHandler) raw = (*rawHandler)(request);
    // Read out of the lock: a large file would hold up every other request.
    std::optional<StaticFiles::File> file = filePath ? StaticFiles::read(*filePath) : std::nullopt;
    Reply reply;
    std::optional<Json> json;
    if (raw) {
        reply = Reply{raw->status, std::move(raw->contentType), std::move(raw->body), std::move(raw->headers)};
    } else if (isAgreementPage(request)) {
        const std::string name =
            request.path.substr(agreementPrefix.size(), request.path.size() - agreementPrefix.size() - 5);
        reply = Reply{200, "text/html;charset=UTF-8", WebPages::agreementPage(name)};
    } else if (file) {
        reply = Reply{200, std::move(file->contentType), std::move(file->body)};
    } else if ((json = queued ? std::move(queued) : jsonReplyFor(request))) {
        reply.contentType = jsonType;
    } else if (auto page = request.method == "GET" ? WebPages::paymentPage(request.command, request.params)
                                                   : std::nullopt) {
        reply = Reply{200, "text/html;charset=UTF-8", std::move(*page)};
    } else {
        reply = Reply{404, "text/plain;charset=UTF-8", "no reply for " + request.command + "\n"};
    }

    if (fault) {
        if (json && fault->sessionId) {
            // A non-object reply, such as an array or null, is replaced by an empty object so the
            // session id can be added.
            if (!json->is_object()) *json = Json::object();
            (*json)["sessionId"] = *fault->sessionId;
        }
        // The fault's status overrides every source, the 404 included.
        if (fault->status) reply.status = *fault->status;
    }
    if (json) {
        BaseAddress::fill(*json, baseUrlFor(request));
        // A null reply, as a handler may return, goes out as an empty body.
        reply.body = json->is_null() ? std::string() : json->dump();
    }
    // Applied after serialising, so a fault's body replaces the JSON text entirely.
    if (fault) {
        if (fault->contentType) reply.contentType = *fault->contentType;
        if (fault->body) reply.body = *fault->body;
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    // Padding takes precedence; sendPadded applies the fault's chunked setting itself.
    if (fault && (fault->paddedTo || fault->endless)) {
        sendPadded(res, std::move(reply), *fault);
    } else if (fault && fault->chunked) {
        // The provider is called after serve() returns, so the body is kept alive through a shared
        // pointer.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        res.set_chunked_content_provider(reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t chunk = 64 * 1024;
            // An offset past the end gives length 0. An empty body is marked done on the first
            // call.
            const std::size_t length = std::min(chunk, body->size() - std::min(offset, body->size()));
            if (length > 0 && !sink.write(body->data() + offset, length)) return false;
            if (offset + length >= body->size()) sink.done();
            return true;
        });
    } else if (reply.contentType.empty()) {
        // Without a content type the body goes out without set_content, so no Content-Type is
        // sent.
        res.body = std::move(reply.body);
    } else {
        res.set_content(std::move(reply.body), reply.contentType.c_str());
    }
}

void PlatformSimulator::sendPadded(httplib::Response& res, Reply reply, const Fault& fault) {
    // The reply's own bytes, then filler, a chunk at a time as the client
    // takes them; a client that goes, or the simulator's stop (which shuts
    // the connection), ends the sending.
    const std::uint64_t total = fault.endless ? std::numeric_limits<std::uint64_t>::max()
                                              : std::max<std::uint64_t>(*fault.paddedTo, reply.body.size());
    auto head = std::make_shared<std::string>(std::move(reply.body));
    auto write = [head, total](std::size_t offset, httplib::DataSink& sink) {
        constexpr std::size_t chunk = 64 * 1024;
        static const std::string filler(chunk, '0');
        // min() makes an offset past the total give 0 left, so the reply ends rather than
        // underflowing.
        const std::uint64_t left = total - std::min<std::uint64_t>(offset, total);
        if (left == 0) {
            sink.done();
            return true;
        }
        if (offset < head->size())
            return sink.write(head->data() + offset, std::min<std::uint64_t>(head->size() - offset, left));
        return sink.write(filler.data(), std::min<std::uint64_t>(chunk, left));
    };
    if (fault.chunked) {
        res.set_chunked_content_provider(reply.contentType, write);
    } else {
        // With a fixed length the library sends total as Content-Length and stops at that offset.
        res.set_content_provider(total, reply.contentType,
                                 [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     return write(offset, sink);
                                 });
    }
}

std::size_t PlatformSimulator::loadFixtures(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    staticFiles_.useFixtures(folder);
    // Fixtures are added to those already loaded; the count returned is this folder's.
    return fixtures_.load(folder);
}

void PlatformSimulator::setReply(const std::string& command, Json reply) {
    std::lock_guard lock(mutex_);
    // Replaces any reply set earlier for the command.
    replies_[command] = std::move(reply);
}

void PlatformSimulator::setHandler(const std::string& command, Handler handler) {
    std::lock_guard lock(mutex_);
    // An empty handler removes the command's handler.
    if (handler) handlers_[command] = std::make_shared<Handler>(std::move(handler));
    else handlers_.erase(command);
}

void PlatformSimulator::queueReply(const std::string& command, Json reply) {
    std::lock_guard lock(mutex_);
    // Appended, so replies are used in the order they were queued.
    queued_[command].push_back(std::move(reply));
}

void PlatformSimulator::setRawReply(const std::string& command, RawReply reply) {
    std::lock_guard lock(mutex_);
    rawReplies_[command] = std::move(reply);
}

void PlatformSimulator::setRawHandler(const std::string& command, RawHandler handler) {
    std::lock_guard lock(mutex_);
    // An empty handler removes it, and any raw reply set for the path answers again.
    if (handler) rawHandlers_[command] = std::make_shared<RawHandler>(std::move(handler));
    else rawHandlers_.erase(command);
}

void PlatformSimulator::clearReplies() {
    std::lock_guard lock(mutex_);
    // Faults, fixtures and recorded requests are kept.
    replies_.clear();
    rawReplies_.clear();
    rawHandlers_.clear();
    handlers_.clear();
    queued_.clear();
}

void PlatformSimulator::setFault(const std::string& command, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[command] = std::move(fault);
}

void PlatformSimulator::clearFault(const std::string& command) {
    std::lock_guard lock(mutex_);
    faults_.erase(command);
}

void PlatformSimulator::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<RecordedRequest> PlatformSimulator::requests() const {
    std::lock_guard lock(mutex_);
    // Returned as a copy, so callers read it without holding the lock.
    return requests_;
}

std::vector<RecordedRequest> PlatformSimulator::requests(const std::string& command) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const RecordedRequest& request) { return request.command == command; });
    return matching;
}

std::optional<RecordedRequest> PlatformSimulator::lastRequest(const std::string& command) const {
    std::lock_guard lock(mutex_);
    // Searches from the newest request.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->command == command) return *it;
    }
    return std::nullopt;
}

std::size_t PlatformSimulator::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t PlatformSimulator::requestCount(const std::string& command) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const RecordedRequest& r) { return r.command == command; }));
}

void PlatformSimulator::setRequestObserver(std::function<void(const RecordedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    // An empty function clears the observer.
    observer_ = observer ? std::make_shared<std::function<void(const RecordedRequest&)>>(std::move(observer)) : nullptr;
}

std::size_t PlatformSimulator::nextSequence() const {
    std::lock_guard lock(mutex_);
    // Keeps counting across clearRequests().
    return recorded_;
}

void PlatformSimulator::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

} // namespace sim
