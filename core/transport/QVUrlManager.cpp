/*
 * Keeps a process-wide host type and builds server addresses from it. The type picks a row of
 * scheme and default port, the settings give that row's host and optional port, and fixed paths
 * are appended to the resulting base. The type is atomic, so setHost and the getters may run on
 * different threads.
 */
#include "core/transport/QVUrlManager.h"

#include "core/foundation/QVLog.h"
#include "platform/base/AppSettings.h"

#include <atomic>

namespace {

// Starts at 0 until setHost is called; any value is stored, and the range is applied only when it
// is read.
std::atomic<std::int64_t> hostType{0};

struct HostEntry {
    const char* scheme;
    std::int64_t port;
};

// Indexed by host type; the last row serves type 4 and every value outside 0 to 3.
constexpr HostEntry entries[] = {
    {"http://", 35003}, {"http://", 9081}, {"http://", 6101}, {"https://", 6109}, {"https://", 6106},
};

} // namespace

void QVUrlManager::setHost(std::int64_t type) {
    hostType.store(type);
    QVLog::info("Host type: %d", type);
}

std::int64_t QVUrlManager::getHost() {
    return hostType.load();
}

std::string QVUrlManager::getBaseUrl() {
    const std::int64_t type = hostType.load();
    // Out-of-range types fall to row 4; for example -1 or 7 give index 4, https and port 6106.
    const std::int64_t index = type >= 0 && type <= 3 ? type : 4;
    const HostEntry& entry = entries[index];
    const std::string key = "/hosts/" + std::to_string(index);
    const auto& settings = base::AppSettings::shared();
    return entry.scheme + settings.text(key + "/host") + ":" +
           std::to_string(settings.integer(key + "/port", entry.port)) + "/";
}

std::string QVUrlManager::getProtocolUrl() {
    return getBaseUrl() + "message/";
}

std::string QVUrlManager::getUpLoadUrl() {
    return getBaseUrl() + "fileupload/png/";
}

std::string QVUrlManager::getWebSiteUrl(const std::string& name) {
    // For example the name "abc" gives <base>static/agreement/abc.html.
    return getBaseUrl() + "static/agreement/" + name + ".html";
}

std::string QVUrlManager::getRegistUseTerms() {
    return getWebSiteUrl("sytk");
}

std::string QVUrlManager::getRegistPrivacyTerms() {
    return getWebSiteUrl("ystk");
}

std::string QVUrlManager::getAgreementName() {
    return getWebSiteUrl("xymc");
}

std::string QVUrlManager::getInvestProtocol() {
    return getWebSiteUrl("brqjytzxy");
}

std::string QVUrlManager::getTransferProtocol() {
    return getWebSiteUrl("xymc");
}

std::string QVUrlManager::getDebtInvestProtocol() {
    return getWebSiteUrl("xymc");
}
