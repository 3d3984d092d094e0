#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// A fault switched on for one command. Each part is applied when set, in
// this order: the delay, the closed connection (no reply at all), then the
// reply is changed: "sessionId", status, content type, body, and how the
// body is sent.
struct Fault {
    std::chrono::milliseconds delay{0};
    // The connection is shut before any reply byte. A client retries a
    // request once on a new connection when a kept one closes like this, so
    // leave `times` unset for a close that the client must see.
    bool closeConnection = false;
    std::optional<int> status;             // e.g. 500
    std::optional<std::string> contentType; // e.g. "text/html"
    std::optional<std::string> body;        // raw body: "" empty, "<html>" not JSON
    std::optional<std::string> sessionId;   // the reply carries this "sessionId"
    // The body goes out in chunks, without a "Content-Length".
    bool chunked = false;
    // The body is the reply's own followed by filler, made as it is sent,
    // up to this many bytes in all (with a "Content-Length" unless chunked).
    std::optional<std::uint64_t> paddedTo;
    // The body is the reply's own followed by filler that never ends (in
    // chunks), until the client goes or the simulator stops.
    bool endless = false;
    // How many requests it applies to; unset: every request until cleared.
    std::optional<int> times;

    static Fault delayed(std::chrono::milliseconds by) { Fault f; f.delay = by; return f; }
    static Fault closed() { Fault f; f.closeConnection = true; return f; }
    static Fault httpStatus(int code) { Fault f; f.status = code; return f; }
    static Fault withContentType(std::string type) { Fault f; f.contentType = std::move(type); return f; }
    static Fault withBody(std::string raw) { Fault f; f.body = std::move(raw); return f; }
    static Fault emptyBody() { return withBody(""); }
    static Fault notJson() { return withBody("<html><body>Bad Gateway</body></html>"); }
    static Fault foreignSession(std::string id) { Fault f; f.sessionId = std::move(id); return f; }
    static Fault chunkedBody(std::string raw) { Fault f = withBody(std::move(raw)); f.chunked = true; return f; }
    static Fault paddedBody(std::uint64_t bytes) { Fault f; f.paddedTo = bytes; return f; }
    static Fault endlessBody() { Fault f; f.endless = true; f.chunked = true; return f; }
};

} // namespace sim
