/*
 * Keeps one pinned site under a mutex and swaps its trust in for system-mode requests whose https
 * host and port match; httpsHostOf pulls that host and port out of a URL so both sides compare
 * lowercase hosts.
 */
#include "platform/net/SiteTrust.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace net {

void SiteTrust::set(std::string host, int port, TrustPolicy trust) {
    std::lock_guard lock(mutex_);
    // Lowercased here because httpsHostOf lowercases the URL's host before forRequest compares
    // them.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    host_ = std::move(host);
    port_ = port;
    trust_ = host_.empty() ? std::nullopt : std::optional<TrustPolicy>(std::move(trust));
}

TrustPolicy SiteTrust::forRequest(const std::string& url, TrustPolicy requested) const {
    if (requested.mode() != TrustPolicy::Mode::system) return requested;
    std::lock_guard lock(mutex_);
    if (!trust_) return requested;
    const auto site = httpsHostOf(url);
    return site && site->first == host_ && site->second == port_ ? *trust_ : requested;
}

std::optional<std::pair<std::string, int>> SiteTrust::httpsHostOf(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    std::string authority = url.substr(scheme.size(), url.find_first_of("/?#", scheme.size()) - scheme.size());
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    int port = 443;
    const auto close = authority.find(']');
    // The colon is searched after any ']', so [::1]:8443 gives host [::1], brackets kept, and port
    // 8443.
    const auto colon = authority.find(':', close == std::string::npos ? 0 : close);
    if (colon != std::string::npos) {
        host = authority.substr(0, colon);
        const std::string digits = authority.substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // An empty, partly numeric or out-of-range port, such as example.com: or :0, rejects the
        // whole URL.
        if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535)
            return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::make_pair(host, port);
}

} // namespace net
