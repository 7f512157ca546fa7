#include "fetch/DownUrl.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace corvane {
namespace {

using test::HttpResponse;
using test::LocalHttpServer;
using namespace std::chrono_literals;

// A page that sends its first bytes and then nothing for an hour.
HttpResponse HalfSentPage() {
    HttpResponse response;
    response.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part";
    response.stallAfterBytes = response.raw.size();
    response.stallFor = 1h;
    return response;
}

using Download = std::function<std::string(const FetchSession&, const std::string&)>;

// A cancel ends a download that would otherwise wait for the whole time-out,
// drops what arrived (a stopped run must not analyse half a page), and later
// downloads of the session do not go out at all.
void ExpectCancelEndsDownloads(const Download& download) {
    LocalHttpServer server;
    server.Route("/cut", HalfSentPage());
    server.Route("/later", HttpResponse::Text("never fetched"));
    FetchOptions options;
    options.timeoutSeconds = 3600;
    FetchSession session{options};

    std::thread canceller([&] {
        while (server.Requests().empty()) {
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(50ms);
        session.Cancel();
    });
    const std::string page = download(session, server.Url("/cut"));
    canceller.join();

    EXPECT_EQ(page, "");
    EXPECT_EQ(download(session, server.Url("/later")), "");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CancelTest, EndsLibcurlDownloads) {
    ExpectCancelEndsDownloads([](const FetchSession& session, const std::string& url) {
        return DownloadPage(session, url);
    });
}

TEST(CancelTest, EndsSocketDownloads) {
    ExpectCancelEndsDownloads([](const FetchSession& session, const std::string& url) {
        return DownloadPageSocket(session, url, true);
    });
}

} // namespace
} // namespace corvane
