#include "fetch/DownUrl.h"
#include "support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace corvane {
namespace {

using test::HttpResponse;
using test::LocalHttpServer;

// A 100 KB page, about the size of a directory site's company page.
const std::string& Page() {
    static const std::string page = [] {
        std::string text;
        while (text.size() < 100 * 1024) {
            text += "<tr><td>\xB9\xAB\xCB\xBE</td><td>0571-88886666</td></tr>\r\n";
        }
        return text;
    }();
    return page;
}

// One thread fetching page after page: the handle keeps its connection.
void BM_DownloadPageKeepAlive(benchmark::State& state) {
    LocalHttpServer server;
    server.Route("/page", HttpResponse::Text(Page()));
    FetchSession session{FetchOptions{}};
    const std::string url = server.Url("/page");
    for (auto _ : state) {
        benchmark::DoNotOptimize(DownloadPage(session, url));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_DownloadPageKeepAlive)->UseRealTime();

// The socket download opens and closes a connection for every page.
void BM_DownloadPageSocket(benchmark::State& state) {
    LocalHttpServer server;
    server.Route("/page", HttpResponse::Text(Page()));
    FetchSession session{FetchOptions{}};
    const std::string url = server.Url("/page");
    for (auto _ : state) {
        benchmark::DoNotOptimize(DownloadPageSocket(session, url, true));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_DownloadPageSocket)->UseRealTime();

// Ten workers each fetch one page from a server that answers after 20 ms:
// concurrent downloads should take about 20 ms in all, not 200.
void BM_TenParallelDownloadsAt20ms(benchmark::State& state) {
    LocalHttpServer server;
    server.Route("/page", HttpResponse::Text(Page()));
    server.SetResponseDelay(std::chrono::milliseconds(20));
    FetchSession session{FetchOptions{}};
    const std::string url = server.Url("/page");
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int i = 0; i < 10; ++i) {
            workers.emplace_back([&] { benchmark::DoNotOptimize(DownloadPage(session, url)); });
        }
        for (auto& worker : workers) {
            worker.join();
        }
    }
}
BENCHMARK(BM_TenParallelDownloadsAt20ms)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvane

BENCHMARK_MAIN();
