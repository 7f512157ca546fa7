// Hostile answers on both download paths: oversized, endless, trickled and
// malformed bodies, and error statuses.
#include "base/DebugLog.h"
#include "fetch/DownUrl.h"
#include "support/HostileAnswers.h"
#include "support/LocalHttpServer.h"
#include "support/MemoryLimit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace corvane {
namespace {

using test::HttpResponse;
using test::LocalHttpServer;
using namespace std::chrono_literals;

constexpr std::size_t kMiB = 1024 * 1024;
// What a child process may map beyond its start: ample for a download that
// stops at its limit, far below what an unbounded one takes.
constexpr std::size_t kMemoryBudget = 512 * kMiB;

using Fetch = std::function<FetchedPage(const FetchSession&, const std::string&)>;

struct Path {
    const char* name;
    Fetch fetch;
};

const Path kPaths[] = {
    {"curl",
     [](const FetchSession& session, const std::string& url) {
         return FetchPage(session, url);
     }},
    {"socket",
     [](const FetchSession& session, const std::string& url) {
         return FetchPageSocket(session, url, false);
     }},
};

FetchOptions Limited(std::size_t maxPageBytes, long timeoutSeconds = 30) {
    FetchOptions options;
    options.maxPageBytes = maxPageBytes;
    options.timeoutSeconds = timeoutSeconds;
    return options;
}

// Empty when the download failed and kept nothing, else what it gave.
std::string FailedAndKeptNothing(const FetchedPage& page) {
    if (page.failed && page.body.empty()) {
        return {};
    }
    return "expected a failed download, got status " + std::to_string(page.status) + ", " +
           std::to_string(page.body.size()) + " bytes" + (page.failed ? " (failed)" : "");
}

// Lines of the debug log while it lives.
class LogCapture {
public:
    LogCapture()
        : sink_([this](std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
          }) {}

    bool Has(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    ScopedDebugSink sink_;
};

TEST(HostilePageTest, PagesStopAtTheSizeLimitOnBothPaths) {
    LocalHttpServer server;
    const std::size_t limit = 64 * 1024;
    const std::string atLimit(limit, 'a');
    HttpResponse chunkedAtLimit = HttpResponse::Text(atLimit);
    chunkedAtLimit.chunked = true;
    chunkedAtLimit.chunkSize = 1000;
    HttpResponse chunkedOver = HttpResponse::Text(atLimit + "b");
    chunkedOver.chunked = true;
    chunkedOver.chunkSize = 1000;
    HttpResponse zippedOver = HttpResponse::Text(atLimit + "b");
    zippedOver.gzip = true;
    server.Route("/at", HttpResponse::Text(atLimit));
    server.Route("/over", HttpResponse::Text(atLimit + "b"));
    server.Route("/chunked-at", chunkedAtLimit);
    server.Route("/chunked-over", chunkedOver);
    server.Route("/zipped-over", zippedOver);
    FetchSession session{Limited(limit)};
    LogCapture log;

    for (const Path& path : kPaths) {
        for (const char* target : {"/at", "/chunked-at"}) {
            const FetchedPage page = path.fetch(session, server.Url(target));
            EXPECT_FALSE(page.failed) << path.name << target;
            EXPECT_EQ(page.body, atLimit) << path.name << target;
        }
        for (const char* target : {"/over", "/chunked-over"}) {
            EXPECT_EQ(FailedAndKeptNothing(path.fetch(session, server.Url(target))), "")
                << path.name << target;
        }
    }
    // Counted after decompression: a small compressed answer can still be too large.
    EXPECT_EQ(FailedAndKeptNothing(FetchPage(session, server.Url("/zipped-over"))), "");
    EXPECT_TRUE(log.Has("not kept"));
    EXPECT_TRUE(log.Has("MaxPageKB"));
}

TEST(HostilePageTest, AGzipBombStopsAtTheDefaultLimit) {
    // 1 GiB inflated costs nothing while the limit holds; a sanitizer build,
    // which runs without the memory limit, gets a bomb it could survive.
    const std::size_t inflated = test::AddressSpaceLimitUsable() ? 1024 * kMiB : 64 * kMiB;
    LocalHttpServer server;
    server.Route("/bomb", test::GzipBomb(inflated));
    const std::string url = server.Url("/bomb");

    EXPECT_EQ(FetchOptions{}.maxPageBytes, 10240 * 1024u);
    CORVANE_EXPECT_WITHIN_MEMORY(kMemoryBudget, [&url] {
        FetchSession session{FetchOptions{}};
        return FailedAndKeptNothing(FetchPage(session, url));
    });
}

TEST(HostilePageTest, EndlessAndWrappingBodiesEndInAFailure) {
    LocalHttpServer server;
    // "Endless" as far as a 1 MiB limit goes; finite so that a regression in
    // a sanitizer build (no memory limit there) still ends.
    const std::size_t flood = 256 * kMiB;
    server.Route("/endless", test::EndlessBody(std::string(16384, 'x'), flood, false));
    server.Route("/endless-chunked", test::EndlessBody(std::string(4000, 'x'), flood, true));
    server.Route("/tiny-chunks", test::EndlessBody("y", flood, true));
    server.Route("/wrapping", test::WrappingChunkSize(std::string(64, 'z')));
    const std::string base = server.BaseUrl();

    std::vector<std::pair<const Path*, std::string>> cases;
    for (const Path& path : kPaths) {
        for (const char* target : {"/endless", "/endless-chunked", "/tiny-chunks"}) {
            cases.emplace_back(&path, target);
        }
    }
    // The socket download decodes chunks itself; curl refuses such a size on its own.
    cases.emplace_back(&kPaths[1], "/wrapping");
    for (const auto& [pathEntry, target] : cases) {
        {
            const Path* path = pathEntry;
            SCOPED_TRACE(std::string(path->name) + target);
            const std::string url = base + target;
            CORVANE_EXPECT_WITHIN_MEMORY(kMemoryBudget, [path, &url] {
                FetchSession session{Limited(kMiB)};
                return FailedAndKeptNothing(path->fetch(session, url));
            });
        }
    }
}

TEST(HostilePageTest, MalformedChunksFailTheSocketDownload) {
    LocalHttpServer server;
    HttpResponse badSize;
    badSize.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\nmore";
    HttpResponse overlong;
    overlong.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhello\r\n0\r\n\r\n";
    server.Route("/bad-size", badSize);
    server.Route("/overlong", overlong);
    FetchSession session{Limited(kMiB, 5)};
    LogCapture log;

    for (const char* target : {"/bad-size", "/overlong"}) {
        EXPECT_EQ(FailedAndKeptNothing(FetchPageSocket(session, server.Url(target), false)), "")
            << target;
    }
    EXPECT_TRUE(log.Has("malformed chunked body"));
}

TEST(HostilePageTest, TheTimeOutBoundsATrickledTransfer) {
    LocalHttpServer server;
    // 600 pieces 100 ms apart: a minute of data, each piece well within the
    // per-read wait, so only a whole-transfer time-out ends it early.
    const std::string body(600, 't');
    server.Route("/trickle", test::Trickle(body, 1, 100ms, false));
    server.Route("/trickle-chunked", test::Trickle(body, 1, 100ms, true));
    FetchSession session{Limited(kMiB, 1)};

    for (const Path& path : kPaths) {
        for (const char* target : {"/trickle", "/trickle-chunked"}) {
            const auto start = std::chrono::steady_clock::now();
            const FetchedPage page = path.fetch(session, server.Url(target));
            const auto took = std::chrono::steady_clock::now() - start;
            // Generous for a loaded machine, far below the minute of the trickle.
            EXPECT_LT(took, 30s) << path.name << target;
            EXPECT_LT(page.body.size(), body.size()) << path.name << target;
            EXPECT_EQ(page.body, std::string(page.body.size(), 't')) << path.name << target;
        }
    }
}

TEST(HostilePageTest, ALargeChunkedPageArrivesWhole) {
    LocalHttpServer server;
    std::string body;
    for (int i = 0; body.size() < 16 * kMiB; ++i) {
        body += "<li>" + std::to_string(i) + "</li>\n";
    }
    HttpResponse chunked = HttpResponse::Text(body);
    chunked.chunked = true;
    chunked.chunkSize = 1000;
    server.Route("/large", chunked);
    FetchSession session{Limited(32 * kMiB, 120)};

    const FetchedPage page = FetchPageSocket(session, server.Url("/large"), false);
    EXPECT_FALSE(page.failed);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body == body) << page.body.size() << " of " << body.size() << " bytes";
}

TEST(HostilePageTest, TheStatusReachesTheCallerWithTheBody) {
    LocalHttpServer server;
    for (const int status : {200, 404, 500}) {
        server.Route("/s" + std::to_string(status), HttpResponse::Text("page", status));
    }
    server.Route("/moved", HttpResponse::Redirect("/s404"));
    FetchSession session{Limited(kMiB, 5)};

    for (const Path& path : kPaths) {
        for (const int status : {200, 404, 500}) {
            const FetchedPage page = path.fetch(session, server.Url("/s" + std::to_string(status)));
            EXPECT_EQ(page.status, status) << path.name;
            EXPECT_EQ(page.body, "page") << path.name;
            EXPECT_FALSE(page.failed) << path.name;
            EXPECT_EQ(page.IsError(), status >= 400) << path.name;
        }
    }
    // The status of the page the redirect led to.
    EXPECT_EQ(FetchPage(session, server.Url("/moved")).status, 404);
    const FetchedPage refused = FetchPage(session, "http://127.0.0.1:1/p");
    EXPECT_TRUE(refused.failed);
    EXPECT_TRUE(refused.IsError());
}

} // namespace
} // namespace corvane
