/*
 * Runs DownloadPageSocket against a local HTTP server and compares both ends of the exchange: the
 * bytes the server received and the page the caller got back. The helpers at the top rebuild the
 * expected request and check the shape of its generated cookie, which can't be written down
 * beforehand. The tests then cover body framing, stalled servers and addresses that can't be
 * fetched. Each one registers its routes before it downloads.
 */
#include "fetch/DownUrl.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace corvane {
namespace {

using test::HttpRequest;
using test::HttpResponse;
using test::LocalHttpServer;
using namespace std::chrono_literals;

// Keeps the tests that run into the time-out short.
FetchOptions OneSecond() {
    FetchOptions options;
    options.timeoutSeconds = 1;
    return options;
}

// The result is compared byte for byte, so header order counts. An empty referer still leaves a
// "Referer: " line. The cookie line comes without its line break, which is added here; an empty
// one would produce a blank line ahead of Host.
std::string ExpectedRequest(const std::string& path, const std::string& referer,
                            const std::string& host, const std::string& cookieLine) {
    return "GET " + path + " HTTP/1.1\r\n" + "Accept: */*\r\n" +
           "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705)\r\n" +
           "Referer: " + referer + "\r\n" + cookieLine + "\r\n" + "Host: " + host + "\r\n" +
           "Connection: close\r\n\r\n";
}

// Gives the text from "Cookie: " up to but not including the line break, or an empty string when
// there is no cookie.
std::string CookieLineOf(const std::string& raw) {
    const auto start = raw.find("Cookie: ");
    return start == std::string::npos ? "" : raw.substr(start, raw.find("\r\n", start) - start);
}

// isxdigit accepts A to F as well, hence the extra test for capitals. The cast matters because the
// character functions are undefined for negative char values.
bool AllOf(std::string_view text, std::size_t size, int (*isKind)(int)) {
    return text.size() == size && std::all_of(text.begin(), text.end(), [&](char c) {
               return isKind(static_cast<unsigned char>(c)) != 0 && !std::isupper(c);
           });
}

// "Cookie: WT_FPC=id=" + 32 lower-case hex digits + ";lv=" + 13 digits +
// ";ss=" + the same 13 digits + ";"
bool IsAnalyticsCookieLine(std::string_view line) {
    constexpr std::string_view start = "Cookie: WT_FPC=id=";
    // The exact length, 18 + 67 = 85, is checked first; the fixed offsets below then stay inside
    // the line, where substr would otherwise throw.
    if (line.substr(0, start.size()) != start ||
        line.size() != start.size() + 32 + 4 + 13 + 4 + 13 + 1) {
        return false;
    }
    // Counted from the end of the prefix: id at 0, ";lv=" at 32, lv at 36, ";ss=" at 49, ss at 53
    // and the last ";" at 66.
    const auto id = line.substr(start.size(), 32);
    const auto lv = line.substr(start.size() + 36, 13);
    const auto ss = line.substr(start.size() + 53, 13);
    // ss needs no digit check of its own because it must equal lv.
    return AllOf(id, 32, &isxdigit) && AllOf(lv, 13, &isdigit) && lv == ss &&
           line.substr(start.size() + 32, 4) == ";lv=" &&
           line.substr(start.size() + 49, 4) == ";ss=" && line.back() == ';';
}

TEST(DownloadPageSocketTest, SendsTheFixedRequestTextLineByLine) {
    LocalHttpServer server;
    server.SetFallback([](const HttpRequest&) { return HttpResponse::Text("x"); });
    FetchSession session{FetchOptions{}};
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());

    // The flag decides the Referer: true sends the directory of the page, here ending in "/dir/",
    // and false sends it empty.
    DownloadPageSocket(session, server.Url("/dir/page.htm?id=7"), true);
    DownloadPageSocket(session, server.Url("/dir/page.htm?id=7"), false);
    DownloadPageSocket(session, "http://" + host, true);
    const auto requests = server.Requests();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3u);

    // The cookie is taken from the first request and expected unchanged in the other two, so it
    // has to stay the same throughout a session.
    const std::string cookie = CookieLineOf(requests[0].raw);
    EXPECT_TRUE(IsAnalyticsCookieLine(cookie)) << cookie;
    EXPECT_EQ(requests[0].raw,
              ExpectedRequest("/dir/page.htm?id=7", "http://" + host + "/dir/", host, cookie));
    EXPECT_EQ(requests[1].raw, ExpectedRequest("/dir/page.htm?id=7", "", host, cookie));
    // Scheme and host only: the root is asked for and the directory is "http://".
    EXPECT_EQ(requests[2].raw, ExpectedRequest("/", "http://", host, cookie));
}

TEST(DownloadPageSocketTest, ReturnsTheBodyOnlyWhateverTheFraming) {
    LocalHttpServer server;
    // Line breaks, non-ASCII bytes and a missing final line break would all expose a reader that
    // works by lines or alters text.
    const std::string page = "<html>\r\n\xB9\xAB\xCB\xBE\r\n<p>last line without break</p>";
    HttpResponse chunked = HttpResponse::Text(page);
    chunked.chunked = true;
    // At five bytes a chunk the 44-byte page needs nine chunks, with cuts inside the markup and
    // between the high bytes.
    chunked.chunkSize = 5;
    // With neither a length nor chunks, only the closing of the connection marks the end of the
    // body.
    HttpResponse closeDelimited;
    closeDelimited.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + page;
    HttpResponse lengthWithExtraBytes;
    lengthWithExtraBytes.raw = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) +
                               "\r\n\r\n" + page + "TRAILING GARBAGE";
    const struct {
        const char* target;
        HttpResponse response;
    } cases[] = {
        {"/length", HttpResponse::Text(page)},
        {"/chunked", chunked},
        {"/closed", closeDelimited},
        {"/length-extra", lengthWithExtraBytes},
        {"/missing", HttpResponse::Text(page, 404)},
        {"/failing", HttpResponse::Text(page, 500)},
    };
    for (const auto& c : cases) {
        server.Route(c.target, c.response);
    }
    FetchSession session{OneSecond()};

    for (const auto& c : cases) {
        EXPECT_EQ(DownloadPageSocket(session, server.Url(c.target), false), page) << c.target;
    }
}

// Text left over from the first call would show up in the second page.
TEST(DownloadPageSocketTest, TwoCallsGiveTwoIndependentPages) {
    LocalHttpServer server;
    server.Route("/a", HttpResponse::Text("page A"));
    server.Route("/b", HttpResponse::Text("page B"));
    FetchSession session{FetchOptions{}};

    EXPECT_EQ(DownloadPageSocket(session, server.Url("/a"), false), "page A");
    EXPECT_EQ(DownloadPageSocket(session, server.Url("/b"), false), "page B");
}

TEST(DownloadPageSocketTest, RecognisesAnUpperCaseScheme) {
    LocalHttpServer server;
    server.Route("/p", HttpResponse::Text("page"));
    FetchSession session{FetchOptions{}};

    EXPECT_EQ(DownloadPageSocket(session,
                                 "HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/p", false),
              "page");
}

TEST(DownloadPageSocketTest, StalledServersEndInTimeKeepingWhatArrived) {
    LocalHttpServer server;
    server.Route("/silent", HttpResponse::Stall(1h));
    // The raw answer set next is what gets sent, not these ten digits. It promises 100 bytes,
    // delivers ten and goes quiet, and those ten must come back.
    HttpResponse cutOff = HttpResponse::Text("0123456789", 200);
    cutOff.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part";
    cutOff.stallAfterBytes = cutOff.raw.size();
    cutOff.stallFor = 1h;
    server.Route("/cut", cutOff);
    FetchSession session{OneSecond()};

    EXPECT_EQ(DownloadPageSocket(session, server.Url("/silent"), false), "");
    EXPECT_EQ(DownloadPageSocket(session, server.Url("/cut"), false), "first part");
}

TEST(DownloadPageSocketTest, UnusableAddressesGiveAnEmptyPage) {
    // Starting and destroying a server yields a port on which nothing listens any more. The
    // address has to be taken before the reset.
    auto closed = std::make_unique<LocalHttpServer>();
    const std::string refused = closed->Url("/p");
    closed.reset();
    LocalHttpServer server;
    // Every request would be answered with "served", so an empty page shows that nothing was
    // fetched.
    server.SetFallback([](const HttpRequest&) { return HttpResponse::Text("served"); });
    FetchSession session{OneSecond()};
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());

    // The std::string wrappers give the braced list a single element type, which the loop needs.
    // Port 99999 must be refused and not cut to 16 bits, which would make it 34463.
    for (const std::string& address :
         {refused, std::string("http://127.0.0.1:99999/p"), std::string("http://127.0.0.1:x/p"),
          "http://" + host + "/p\r\nX-Injected: 1", "https://" + host + "/p", std::string()}) {
        EXPECT_EQ(DownloadPageSocket(session, address, true), "") << address;
    }
    // Only the https address reached the server, and not as plain HTTP.
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
} // namespace corvane
