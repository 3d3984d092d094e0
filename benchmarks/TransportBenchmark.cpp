// Throughput of the transport against a plain libcurl loop, in one run.
//
// Both send the same 2,000 JSON POSTs over HTTPS, one after the other, to the
// platform simulator on loopback: the transport through QVHttpProxy (worker
// thread, completion on the main queue, reply parsing), the loop with one
// reused easy handle. They run in rounds of 200, interleaved at random, so
// that a change in the machine's load hits both alike. The transport should
// reach at least 90% of the loop's throughput over a single TLS handshake.
#include "core/foundation/NSDictionaryJSON.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeNetworkMonitor.h"
#include "tools/platform-sim/PlatformSimulator.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include <curl/curl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int roundSize = 200;
constexpr int rounds = 10; // 2,000 requests each
const std::string certificates = QV_DEFAULT_CERTIFICATES_DIR;

sim::PlatformSimulator* simulator = nullptr;

const nlohmann::json& params() {
    static const nlohmann::json value{{"messageId", "queryInvestList"}, {"page", 1}, {"size", 10}, {"type", 0}};
    return value;
}

struct Figures {
    std::int64_t requests = 0;
    std::chrono::steady_clock::duration elapsed{};
    std::uint64_t handshakes = 0;
    double perSecond() const {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        return seconds > 0 ? static_cast<double>(requests) / seconds : 0;
    }
};
std::map<std::string, Figures> figures;

void BM_QVHttpProxy(benchmark::State& state) {
    auto proxy = std::make_shared<QVHttpProxy>(true);
    const std::string url = QVUrlManager::getProtocolUrl() + "queryInvestList";
    const std::uint64_t before = simulator->tlsHandshakes();
    std::int64_t failures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bool done = false;
        proxy->post(url, params(), [&](std::int32_t code, const nlohmann::json&) {
            failures += code != 0;
            done = true;
        });
        base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20));
    }
    Figures& proxyFigures = figures["proxy"];
    proxyFigures.elapsed += std::chrono::steady_clock::now() - started;
    proxyFigures.requests += state.iterations();
    proxyFigures.handshakes += simulator->tlsHandshakes() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}

// The plain loop: one easy handle, kept for the whole run.
struct PlainClient {
    PlainClient() {
        std::ifstream in(certificates + "/server.pem");
        pem.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        body = NSDictionaryJSON::jsonToString(params()).value_or("{}");
        url = QVUrlManager::getProtocolUrl() + "queryInvestList";
        headers = curl_slist_append(headers, "User-Agent: iPhone");
        headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(body.size())).c_str());
        headers = curl_slist_append(headers, "Content-Type: application/json;charset=UTF-8");
        headers = curl_slist_append(headers, "Expect:");
        curl_blob blob{pem.data(), pem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 20'000L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
            static_cast<std::string*>(user)->append(data, size * count);
            return size * count;
        });
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    }
    ~PlainClient() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    bool post() {
        // The body is made for every request, as the transport does.
        body = NSDictionaryJSON::jsonToString(params()).value_or("{}");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        reply.clear();
        const bool ok = curl_easy_perform(easy) == CURLE_OK;
        return ok && nlohmann::json::parse(reply, nullptr, false).is_object();
    }

    std::string pem, body, url, reply;
    curl_slist* headers = nullptr;
    CURL* easy = curl_easy_init();
};

void BM_PlainCurl(benchmark::State& state) {
    static PlainClient client;
    const std::uint64_t before = simulator->tlsHandshakes();
    std::int64_t failures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) failures += !client.post();
    Figures& curlFigures = figures["curl"];
    curlFigures.elapsed += std::chrono::steady_clock::now() - started;
    curlFigures.requests += state.iterations();
    curlFigures.handshakes += simulator->tlsHandshakes() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}

BENCHMARK(BM_PlainCurl)->Iterations(roundSize)->Repetitions(rounds)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QVHttpProxy)->Iterations(roundSize)->Repetitions(rounds)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Rounds of both benchmarks interleaved at random, unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    sim::SimulatorOptions options;
    options.tls = true;
    options.certificate = certificates + "/server.pem";
    options.key = certificates + "/server.key";
    sim::PlatformSimulator server(options);
    if (!server.start()) {
        std::fprintf(stderr, "transport_benchmark: the simulator did not start (certificates in %s?)\n",
                     certificates.c_str());
        return 1;
    }
    simulator = &server;
    server.setReply("queryInvestList", {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", 0},
                                        {"list", nlohmann::json::array()}});
    base::AppSettings::shared().set("/hosts/4/host", "127.0.0.1");
    base::AppSettings::shared().set("/hosts/4/port", server.port());
    QVUrlManager::setHost(4);

    auto network = std::make_shared<net::FakeNetworkMonitor>();
    net::NetworkMonitor::setShared(network);
    network->startMonitoring();
    network->setStatus(2);
    base::RunLoop::main().runUntilIdle();

    benchmark::RunSpecifiedBenchmarks();
    server.stop();

    const Figures proxy = figures["proxy"];
    const Figures curl = figures["curl"];
    if (proxy.perSecond() > 0 && curl.perSecond() > 0) {
        std::printf("\nplain libcurl loop: %lld requests, %.0f requests/s, %llu TLS handshakes\n",
                    static_cast<long long>(curl.requests), curl.perSecond(),
                    static_cast<unsigned long long>(curl.handshakes));
        std::printf("QVHttpProxy:        %lld requests, %.0f requests/s, %llu TLS handshakes\n",
                    static_cast<long long>(proxy.requests), proxy.perSecond(),
                    static_cast<unsigned long long>(proxy.handshakes));
        std::printf("ratio:              %.1f%% (goal: at least 90%%, over one TLS handshake)\n",
                    100.0 * proxy.perSecond() / curl.perSecond());
        // What the proxy adds to each request: its thread hand-offs and its own work.
        std::printf("per request:        %.1f us plain, %.1f us through the proxy (%+.1f us)\n",
                    1e6 / curl.perSecond(), 1e6 / proxy.perSecond(),
                    1e6 / proxy.perSecond() - 1e6 / curl.perSecond());
    }
    benchmark::Shutdown();
    return 0;
}
