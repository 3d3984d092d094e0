#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace net {

// How the server of an HTTPS connection is trusted; the host name is always
// verified.
// - system: the system's certificate authorities.
// - pinned: the pinned certificates are the only trust anchors. A policy
//   pinned to nothing (no certificate could be read) refuses every HTTPS
//   connection before it is made. Plain HTTP is not affected by either.
class TrustPolicy {
public:
    enum class Mode { system, pinned };

    static TrustPolicy system();
    // DER certificates; one that does not decode is left out.
    static TrustPolicy pinned(const std::vector<std::vector<std::uint8_t>>& derCertificates);

    Mode mode() const { return mode_; }
    // The pinned certificates as PEM text, one after the other.
    const std::string& anchorsPem() const { return anchorsPem_; }
    bool refusesEveryConnection() const { return mode_ == Mode::pinned && anchorsPem_.empty(); }

    bool operator==(const TrustPolicy&) const = default;

private:
    Mode mode_ = Mode::system;
    std::string anchorsPem_;
};

} // namespace net
