#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace net {

// One prepared HTTP request. Headers are sent as given, in order; a zero
// time-out means none (the transfer may take as long as it takes).
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds timeout{0};
    // The longest the transfer may go without a byte, from its start (the
    // connection, a server that never answers, a body that stops coming);
    // then it ends with HttpError::timeout. Whole seconds, at least one;
    // zero: no such bound.
    std::chrono::milliseconds idleTimeout{0};
    // Follows up to 10 redirects, to http and https addresses only (a
    // redirect elsewhere fails the transfer); off: a redirect is the reply.
    bool followRedirects = false;
    // The largest reply body kept in memory, or written to a download's
    // file; a longer one ends the transfer with HttpError::tooLarge as it
    // passes the limit (at once when its declared length does), and a
    // download's file is removed. 0: no limit.
    std::size_t maxBodyBytes = 0;
    // Only the reply's head is read: the transfer ends once it is in, and
    // the reply's body (never read) is empty. For data tasks.
    bool headOnly = false;

    // Replaces a header of the same name (compared ignoring case) or adds it.
    void setHeader(const std::string& name, const std::string& value);
    // The value of the header, or the empty text when it is not set.
    std::string header(const std::string& name) const;
};

} // namespace net
