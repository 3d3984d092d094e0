// Throughput of the transport against a plain libcurl loop, in one run.
//
// Sequential: both send the same 2,000 JSON POSTs over HTTPS, one after the
// other, to the platform simulator on loopback: the transport through
// QVHttpProxy (worker thread, completion on the main queue, reply parsing),
// the loop with one reused easy handle.
//
// Eight in flight, as start-up sends its first requests: batches of 8 JSON
// POSTs sent at once and awaited together, the transport's against a plain
// libcurl multi loop with 8 easy handles on its own connections; 4,000
// requests each.
//
// Every case runs in rounds, interleaved at random, so that a change in the
// machine's load hits all alike. The transport should reach at least 90% of
// the plain loop's throughput in both, each connection with one TLS handshake.
#include "core/foundation/NSDictionaryJSON.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeNetworkMonitor.h"
#include "platform/net/HttpClient.h"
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
constexpr int inFlight = 8;
constexpr int batchesPerRound = 50; // 400 requests a round, 4,000 each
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

// One round of a case: its time, requests and TLS handshakes join the
// case's figures when it ends.
class Round {
public:
    Round() : before_(simulator->tlsHandshakes()), started_(std::chrono::steady_clock::now()) {}
    void end(benchmark::State& state, const std::string& name, std::int64_t requestsPerIteration,
             std::int64_t failures) const {
        Figures& caseFigures = figures[name];
        caseFigures.elapsed += std::chrono::steady_clock::now() - started_;
        caseFigures.requests += state.iterations() * requestsPerIteration;
        caseFigures.handshakes += simulator->tlsHandshakes() - before_;
        state.SetItemsProcessed(state.iterations() * requestsPerIteration);
        state.counters["failures"] = static_cast<double>(failures);
    }

private:
    std::uint64_t before_;
    std::chrono::steady_clock::time_point started_;
};

void BM_QVHttpProxy(benchmark::State& state) {
    auto proxy = std::make_shared<QVHttpProxy>(true);
    const std::string url = QVUrlManager::getProtocolUrl() + "queryInvestList";
    std::int64_t failures = 0;
    const Round round;
    for (auto _ : state) {
        bool done = false;
        proxy->post(url, params(), [&](std::int32_t code, const nlohmann::json&) {
            failures += code != 0;
            done = true;
        });
        base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20));
    }
    round.end(state, "proxy", 1, failures);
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
    // The body is made for every request, as the transport does.
    void prepare() {
        body = NSDictionaryJSON::jsonToString(params()).value_or("{}");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        reply.clear();
    }
    bool replied() const { return nlohmann::json::parse(reply, nullptr, false).is_object(); }
    bool post() {
        prepare();
        return curl_easy_perform(easy) == CURLE_OK && replied();
    }

    std::string pem, body, url, reply;
    curl_slist* headers = nullptr;
    CURL* easy = curl_easy_init();
};

void BM_PlainCurl(benchmark::State& state) {
    static PlainClient client;
    std::int64_t failures = 0;
    const Round round;
    for (auto _ : state) failures += !client.post();
    round.end(state, "curl", 1, failures);
}

void BM_QVHttpProxyInFlight(benchmark::State& state) {
    auto proxy = std::make_shared<QVHttpProxy>(true);
    const std::string url = QVUrlManager::getProtocolUrl() + "queryInvestList";
    std::int64_t failures = 0;
    const Round round;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < inFlight; ++i) {
            proxy->post(url, params(), [&](std::int32_t code, const nlohmann::json&) {
                failures += code != 0;
                ++done;
            });
        }
        base::RunLoop::main().runUntil([&] { return done == inFlight; }, std::chrono::seconds(20));
    }
    round.end(state, "proxy8", inFlight, failures);
}

// The plain multi loop: eight easy handles, kept for the whole run, sent
// together and awaited together; each reply parsed as it arrives.
struct PlainMulti {
    PlainMulti() {
        // The transport's limit of kept connections: libcurl's default shrinks
        // as a batch's handles are removed and would close connections.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(net::HttpClient::keptConnections));
        for (auto& client : clients) curl_easy_setopt(client.easy, CURLOPT_PRIVATE, &client);
    }
    ~PlainMulti() { curl_multi_cleanup(multi); }
    std::int64_t batch() {
        for (auto& client : clients) {
            client.prepare();
            curl_multi_add_handle(multi, client.easy);
        }
        std::int64_t failures = 0;
        int running = inFlight;
        int left = inFlight;
        while (left > 0) {
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                PlainClient* client = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &client);
                const bool ok = message->data.result == CURLE_OK && client->replied();
                curl_multi_remove_handle(multi, message->easy_handle);
                failures += !ok;
                --left;
            }
            if (left > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        return failures;
    }

    CURLM* multi = curl_multi_init();
    PlainClient clients[inFlight];
};

void BM_PlainCurlMultiInFlight(benchmark::State& state) {
    static PlainMulti loop;
    std::int64_t failures = 0;
    const Round round;
    for (auto _ : state) failures += loop.batch();
    round.end(state, "curl8", inFlight, failures);
}

BENCHMARK(BM_PlainCurl)->Iterations(roundSize)->Repetitions(rounds)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QVHttpProxy)->Iterations(roundSize)->Repetitions(rounds)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCurlMultiInFlight)
    ->Iterations(batchesPerRound)
    ->Repetitions(rounds)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QVHttpProxyInFlight)
    ->Iterations(batchesPerRound)
    ->Repetitions(rounds)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void report(const char* title, const Figures& curl, const Figures& proxy, const char* handshakes) {
    if (proxy.perSecond() <= 0 || curl.perSecond() <= 0) return;
    std::printf("\n%s\n", title);
    std::printf("  plain libcurl loop: %lld requests, %.0f requests/s, %llu TLS handshakes\n",
                static_cast<long long>(curl.requests), curl.perSecond(),
                static_cast<unsigned long long>(curl.handshakes));
    std::printf("  QVHttpProxy:        %lld requests, %.0f requests/s, %llu TLS handshakes\n",
                static_cast<long long>(proxy.requests), proxy.perSecond(),
                static_cast<unsigned long long>(proxy.handshakes));
    std::printf("  ratio:              %.1f%% (goal: at least 90%%, %s)\n",
                100.0 * proxy.perSecond() / curl.perSecond(), handshakes);
    // What the proxy adds to each request: its thread hand-offs and its own work.
    std::printf("  per request:        %.1f us plain, %.1f us through the proxy (%+.1f us)\n",
                1e6 / curl.perSecond(), 1e6 / proxy.perSecond(), 1e6 / proxy.perSecond() - 1e6 / curl.perSecond());
}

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

    report("one at a time", figures["curl"], figures["proxy"], "over one TLS handshake");
    report("8 in flight", figures["curl8"], figures["proxy8"], "one TLS handshake per connection");
    benchmark::Shutdown();
    return 0;
}
