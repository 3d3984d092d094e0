#pragma once

#include <string>

namespace net {

enum class HttpError {
    none,
    connection, // no connection, or it broke before the reply was complete
    timeout,
    trust,      // the server's certificate or host name was refused
    cancelled,
    file,       // a download could not be written
    tooLarge,   // the reply body was longer than the request allows
};

// What came back for one request. `status` is 0 when no reply arrived.
// `contentType` is the raw "Content-Type" header of the reply.
struct HttpResponse {
    HttpError error = HttpError::none;
    long status = 0;
    std::string contentType;
    std::string body;
    std::string errorText; // the client library's reason, for debugging only

    bool failed() const { return error != HttpError::none; }
};

} // namespace net
