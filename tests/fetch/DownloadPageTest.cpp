/*
 * Tests DownloadPage from the address to the returned body, with a local server playing the web
 * site or the proxy. Most tests set routes, open a FetchSession, download, and then look at both
 * the page and the requests the server recorded. Options, environment variables and planted files
 * have to be in place before the session is created. Where the cookie file itself is examined, an
 * inner block ends the session first.
 */
#include "fetch/DownUrl.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

namespace corvane {
namespace {

using test::HttpRequest;
using test::HttpResponse;
using test::LocalHttpServer;
using namespace std::chrono_literals;

// Bounds the https test, in which a TLS client talks to a server that speaks plain HTTP.
FetchOptions ShortTimeout() {
    FetchOptions options;
    options.timeoutSeconds = 2;
    return options;
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    // A null value removes the variable. The old text is copied, since setenv may invalidate the
    // pointer getenv returned. Only the pointer to the name is kept, so the name must outlive the
    // object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so it is removed again rather than set to "".
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DownloadPageTest, ReturnsTheBodyBytesAndSendsTheAgent) {
    LocalHttpServer server;
    // The explicit count carries the text past its null byte, where a plain literal would end. The
    // 3000 further bytes show that the body goes on after it.
    const std::string bytes =
        std::string("\xB9\xAB\xCB\xBE<b>\0x</b>", 11) + std::string(3000, 'z');
    server.Route("/page.htm?id=1", HttpResponse::Text(bytes));
    FetchSession session{FetchOptions{}};

    EXPECT_EQ(DownloadPage(session, server.Url("/page.htm?id=1")), bytes);
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.requestLine, "GET /page.htm?id=1 HTTP/1.1");
    EXPECT_EQ(request.Header("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)");
}

TEST(DownloadPageTest, AddsTheSchemeOnlyWhenItIsMissing) {
    LocalHttpServer server;
    server.Route("/p", HttpResponse::Text("page"));
    FetchSession session{FetchOptions{}};
    const std::string hostAndPath = "127.0.0.1:" + std::to_string(server.Port()) + "/p";

    EXPECT_EQ(DownloadPage(session, hostAndPath), "page");
    // If the capitals were not recognised, a second scheme would be put in front and the download
    // would fail.
    EXPECT_EQ(DownloadPage(session, "HTTP://" + hostAndPath), "page");
    EXPECT_EQ(DownloadPage(session, ""), "");
    // Three calls but two requests: the empty address sends nothing.
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST(DownloadPageTest, ReturnsErrorPagesLikeAnyOtherPage) {
    LocalHttpServer server;
    for (const int status : {404, 500}) {
        const std::string target = "/e" + std::to_string(status);
        // The status is part of the text, so each answer can only have come from its own route.
        server.Route(target, HttpResponse::Text("error body " + std::to_string(status), status));
        FetchSession session{FetchOptions{}};
        EXPECT_EQ(DownloadPage(session, server.Url(target)),
                  "error body " + std::to_string(status));
    }
}

TEST(DownloadPageTest, FollowsRedirectsAndGivesUpOnALoop) {
    LocalHttpServer server;
    // The chain has two hops, the first with a path-only Location and the second with a full
    // address, so both forms must be resolved.
    server.Route("/old", HttpResponse::Redirect("/moved", 301));
    server.Route("/moved", HttpResponse::Redirect(server.Url("/final")));
    server.Route("/final", HttpResponse::Text("final page"));
    server.Route("/loop-a", HttpResponse::Redirect("/loop-b"));
    server.Route("/loop-b", HttpResponse::Redirect("/loop-a"));
    server.Route("/to-file", HttpResponse::Redirect("file:///etc/hostname"));
    FetchSession session{FetchOptions{}};

    EXPECT_EQ(DownloadPage(session, server.Url("/old")), "final page");
    // A page may not send the download to a local file.
    EXPECT_EQ(DownloadPage(session, server.Url("/to-file")), "");
    EXPECT_EQ(DownloadPage(session, "file:///etc/hostname"), "");
    // Forgets the requests made so far, so that the limit below counts the loop alone.
    server.ClearRequests();
    EXPECT_EQ(DownloadPage(session, server.Url("/loop-a")), "");
    // An upper bound, not the exact redirect limit: every hop of the loop costs one request.
    EXPECT_LE(server.RequestCount(), 25u);
}

TEST(DownloadPageTest, ReusesTheConnectionOfItsThread) {
    LocalHttpServer server;
    server.Route("/1", HttpResponse::Text("one"));
    server.Route("/2", HttpResponse::Text("two"));
    FetchSession session{FetchOptions{}};

    // Both downloads run on one thread because the connection is kept per thread. The join comes
    // before the server's records are read.
    std::thread worker([&] {
        EXPECT_EQ(DownloadPage(session, server.Url("/1")), "one");
        EXPECT_EQ(DownloadPage(session, server.Url("/2")), "two");
    });
    worker.join();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connectionId, requests[0].connectionId);
    // The index counts from 0, so 1 marks the second request on that connection.
    EXPECT_EQ(requests[1].indexOnConnection, 1);
}

TEST(DownloadPageTest, TimesOutOnAStalledServerKeepingWhatArrived) {
    LocalHttpServer server;
    server.Route("/silent", HttpResponse::Stall(1h));
    HttpResponse cutOff;
    cutOff.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part";
    // Stalling after the last raw byte lets the headers and ten of the promised 100 bytes through
    // before the silence starts.
    cutOff.stallAfterBytes = cutOff.raw.size();
    cutOff.stallFor = 1h;
    server.Route("/cut", cutOff);
    FetchOptions options;
    options.timeoutSeconds = 1;
    FetchSession session{options};

    // Each download runs into its one-second limit. Without any bytes the page is empty; with
    // some, the part received is returned.
    EXPECT_EQ(DownloadPage(session, server.Url("/silent")), "");
    EXPECT_EQ(DownloadPage(session, server.Url("/cut")), "first part");
}

TEST(DownloadPageTest, DecodesGzipBodies) {
    LocalHttpServer server;
    // The distinct ending shows that decoding reached the last byte and did not stop within the
    // run of equal letters.
    HttpResponse zipped = HttpResponse::Text(std::string(5000, 'a') + "end");
    zipped.gzip = true;
    server.Route("/z", zipped);
    FetchSession session{FetchOptions{}};

    EXPECT_EQ(DownloadPage(session, server.Url("/z")), std::string(5000, 'a') + "end");
    EXPECT_NE(server.Requests().at(0).Header("Accept-Encoding").find("gzip"), std::string::npos);
}

TEST(DownloadPageTest, HttpsIsNeverFetchedAsPlainHttp) {
    LocalHttpServer server;
    // A fall-back to plain HTTP would return "plain" instead of an empty page.
    server.SetFallback([](const HttpRequest&) { return HttpResponse::Text("plain"); });
    FetchSession session{ShortTimeout()};

    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port()) + "/p";
    EXPECT_EQ(DownloadPage(session, address), "");
    // The client went to the server's port (to talk TLS) and sent no plain
    // request. It may give up before the server has taken the connection.
    EXPECT_TRUE(server.WaitForConnections(1, std::chrono::seconds(10)));
    // Exactly one connection also rules out a second, unencrypted attempt.
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(DownloadPageTest, SharesCookiesAcrossThreadsAndKeepsThemInTheCookieFile) {
    test::TempDir dir;
    LocalHttpServer server;
    HttpResponse login = HttpResponse::Text("welcome");
    // The cookie has no expiry date, so a browser would usually drop it on closing. Here it must
    // survive into the next session.
    login.headers.emplace_back("Set-Cookie", "sid=abc123; Path=/");
    server.Route("/login", login);
    // Echoes the Cookie header, so the page text reveals what the client sent.
    server.Route("/page", [](const HttpRequest& request) {
        return HttpResponse::Text("cookie=" + request.Header("Cookie"));
    });
    FetchOptions options;
    options.cookieFile = dir / "cookies.txt";
    {
        FetchSession session{options};
        EXPECT_EQ(DownloadPage(session, server.Url("/login")), "welcome");
        std::string seenByOtherThread;
        // Only this session's shared cookies can supply the value, as the new thread never visits
        // /login. The join makes the captured string ready to read.
        std::thread other([&] { seenByOtherThread = DownloadPage(session, server.Url("/page")); });
        other.join();
        EXPECT_EQ(seenByOtherThread, "cookie=sid=abc123");
    }
    // The mask leaves the nine read, write and execute bits, which must equal 0600: cookies can
    // hold logins, so other users get no access.
    EXPECT_EQ(std::filesystem::status(options.cookieFile).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // This session does not log in, so the cookie can only come from the file.
    FetchSession reopened{options};
    EXPECT_EQ(DownloadPage(reopened, server.Url("/page")), "cookie=sid=abc123");
}

// A link planted under the cookie file's name would have the session
// truncate and rewrite whatever it points to.
TEST(DownloadPageTest, ACookieFileThatIsALinkIsReplacedNeverFollowed) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "precious.txt", "the user's own text");
    LocalHttpServer server;
    HttpResponse login = HttpResponse::Text("welcome");
    login.headers.emplace_back("Set-Cookie", "sid=abc123; Path=/");
    server.Route("/login", login);
    FetchOptions options;
    options.cookieFile = dir / "cookies.txt";
    // The link has to exist before the session opens its cookie file.
    std::filesystem::create_symlink(dir / "precious.txt", options.cookieFile);
    {
        FetchSession session{options};
        EXPECT_EQ(DownloadPage(session, server.Url("/login")), "welcome");
    }
    EXPECT_EQ(test::ReadFileBytes(dir / "precious.txt"), "the user's own text");
    EXPECT_FALSE(std::filesystem::is_symlink(options.cookieFile));
    // The cookie must still have been saved, now in a regular file, where a tab separates name and
    // value.
    EXPECT_NE(test::ReadFileBytes(options.cookieFile).find("sid\tabc123"), std::string::npos);
}

TEST(DownloadPageTest, SendsTheEngineCookieWithoutLettingItAddHeaders) {
    LocalHttpServer server;
    server.Route("/page", HttpResponse::Text("ok"));
    FetchSession session{FetchOptions{}};

    DownloadPage(session, server.Url("/page"), "member=42; lang=cn");
    // The cookie text is cut at the line break: "a=1" is sent and the rest dropped, since it would
    // otherwise become a header line of its own.
    DownloadPage(session, server.Url("/page"), "a=1\r\nX-Injected: yes");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Cookie"), "member=42; lang=cn");
    EXPECT_EQ(requests[1].Header("Cookie"), "a=1");
    EXPECT_FALSE(requests[1].HasHeader("X-Injected"));
}

TEST(DownloadPageTest, GoesThroughTheConfiguredProxyOrElseTheEnvironmentOne) {
    LocalHttpServer proxy;
    // A client sends a proxy the full address as its request target, hence the route's key. Names
    // under .invalid never resolve, so the page can only arrive through the proxy.
    proxy.Route("http://directory.invalid/list", HttpResponse::Text("via proxy"));
    // An exemption list on the machine running the test could bypass the proxy, so both spellings
    // are removed.
    const ScopedEnv noProxy("no_proxy", nullptr);
    const ScopedEnv noProxyUpper("NO_PROXY", nullptr);

    FetchOptions configured;
    configured.proxyEnabled = true;
    configured.proxyAddress = "127.0.0.1";
    configured.proxyPort = std::to_string(proxy.Port());
    {
        FetchSession session{configured};
        EXPECT_EQ(DownloadPage(session, "http://directory.invalid/list"), "via proxy");
    }
    {
        // Set before the session is created and restored after it ends. setenv copies the value,
        // so the temporary string may vanish after this line.
        const ScopedEnv environment("http_proxy", proxy.BaseUrl().c_str());
        FetchSession session{FetchOptions{}};
        EXPECT_EQ(DownloadPage(session, "http://directory.invalid/list"), "via proxy");
    }
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "http://directory.invalid/list");
    EXPECT_EQ(requests[1].target, "http://directory.invalid/list");
}

} // namespace
} // namespace corvane
