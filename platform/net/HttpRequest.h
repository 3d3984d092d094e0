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
    // Follows up to 10 redirects, to http and https addresses only (a
    // redirect elsewhere fails the transfer); off: a redirect is the reply.
    bool followRedirects = false;
    // The largest reply body kept in memory; a longer one ends the transfer
    // with HttpError::tooLarge. 0: no limit (downloads write to a file and
    // are never limited).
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
