#include "fetch/DownUrl.h"
#include "fetch/HttpBody.h"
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

// A chunked page of N MiB in 1000-byte chunks, received 16 KiB at a time as
// the socket download does: decoding must stay linear in the page size.
void BM_DecodeChunkedIncrementally(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
    std::string raw;
    for (std::size_t done = 0; done < size; done += 1000) {
        raw += "3e8\r\n" + std::string(1000, 'x') + "\r\n";
    }
    raw += "0\r\n\r\n";
    BodyFraming framing;
    framing.chunked = true;
    for (auto _ : state) {
        HttpBodyReader reader(framing, 2 * size);
        for (std::size_t pos = 0; pos < raw.size(); pos += 16384) {
            reader.Feed(std::string_view(raw).substr(pos, 16384));
        }
        benchmark::DoNotOptimize(reader.Body().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_DecodeChunkedIncrementally)->Arg(16)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvane

BENCHMARK_MAIN();
