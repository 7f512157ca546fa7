/*
 * Tests the HTTP server that other tests rely on, talking to it over plain sockets so that the
 * exact bytes in both directions are under control. Exchange sends a request and reads until the
 * server closes the connection. Its callers therefore use HTTP/1.0, a "Connection: close" header
 * or a stalled route, since a connection kept alive would leave it waiting. What the server
 * recorded is then compared with what was sent.
 */
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {
namespace {

// Sends bytes on a fresh connection and returns everything the server sent
// until it closed the connection.
std::string Exchange(std::uint16_t port, std::string_view request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string reply;
    char buffer[4096];
    // Stops at 0, when the server has closed, and at -1 on an error; either way the caller gets
    // what arrived.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

TEST(LocalHttpServerTest, AnswersRoutesAndRecordsTheRawRequest) {
    LocalHttpServer server;
    server.Route("/list?page=2", HttpResponse::Text("<p>two</p>"));
    server.Route("/echo", [](const HttpRequest& request) {
        return HttpResponse::Text("agent=" + request.Header("user-agent"));
    });

    const std::string first = "GET /list?page=2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const std::string reply = Exchange(server.Port(), first);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // "<p>two</p>" is 10 bytes long.
    EXPECT_NE(reply.find("Content-Length: 10\r\n"), std::string::npos);
    EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - 10), "<p>two</p>");

    const std::string echo = Exchange(
        server.Port(), "GET /echo HTTP/1.1\r\nUser-Agent: Probe\r\nConnection: close\r\n\r\n");
    // Adding 4 skips the blank line that ends the headers, leaving the body.
    EXPECT_EQ(echo.substr(echo.find("\r\n\r\n") + 4), "agent=Probe");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The raw text includes the closing blank line.
    EXPECT_EQ(requests[0].raw, first);
    EXPECT_EQ(requests[0].requestLine, "GET /list?page=2 HTTP/1.1");
    EXPECT_EQ(requests[0].target, "/list?page=2");
    EXPECT_EQ(requests[0].Header("HOST"), "x");
    EXPECT_NE(requests[0].connectionId, requests[1].connectionId);
}

TEST(LocalHttpServerTest, KeepsTheConnectionForSeveralRequests) {
    LocalHttpServer server;
    server.Route("/a", HttpResponse::Text("AAA"));
    server.Route("/b", HttpResponse::Text("BB"));

    // Both requests go out in one send, so the server must keep the bytes it has read beyond the
    // first request and parse them as the second.
    const std::string reply = Exchange(
        server.Port(), "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\nConnection: close\r\n\r\n");
    // The second status line must follow the first body directly, with no stray bytes between
    // them.
    EXPECT_NE(reply.find("Connection: keep-alive\r\n\r\nAAAHTTP/1.1 200 OK"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - 2), "BB");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connectionId, requests[0].connectionId);
    // The index counts from 0 on each connection.
    EXPECT_EQ(requests[1].indexOnConnection, 1);
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST(LocalHttpServerTest, SendsChunkedBodies) {
    LocalHttpServer server;
    HttpResponse response = HttpResponse::Text("abcdefgh");
    response.chunked = true;
    response.chunkSize = 3;
    server.Route("/c", response);

    // The route's chunked setting applies even to an HTTP/1.0 request, which is used here because
    // the server closes after it.
    const std::string reply = Exchange(server.Port(), "GET /c HTTP/1.0\r\n\r\n");
    EXPECT_NE(reply.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    EXPECT_EQ(reply.find("Content-Length"), std::string::npos);
    // Eight bytes in pieces of three give 3, 3 and 2, then the zero chunk that ends the body.
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4),
              "3\r\nabc\r\n3\r\ndef\r\n2\r\ngh\r\n0\r\n\r\n");
}

TEST(LocalHttpServerTest, ServesAFolderButNothingOutsideIt) {
    TempDir dir;
    std::filesystem::create_directory(dir / "site");
    WriteFileBytes(dir / "site" / "page.htm", "<html>page</html>");
    // Lies beside the served folder, so "/site/../secret.txt" names a real file and the 404 cannot
    // come from its absence.
    WriteFileBytes(dir / "secret.txt", "secret");
    LocalHttpServer server;
    server.ServeFolder("/site/", dir / "site");

    // The query is not part of the file name.
    const std::string page = Exchange(server.Port(), "GET /site/page.htm?x=1 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(page.substr(page.find("\r\n\r\n") + 4), "<html>page</html>");
    for (const char* target : {"/site/../secret.txt", "/site/missing.htm", "/other"}) {
        const std::string reply =
            Exchange(server.Port(), "GET " + std::string(target) + " HTTP/1.0\r\n\r\n");
        EXPECT_EQ(reply.rfind("HTTP/1.1 404 ", 0), 0u) << target;
        EXPECT_EQ(reply.find("secret"), std::string::npos) << target;
    }
}

TEST(LocalHttpServerTest, StallSendsOnlyTheFirstBytesThenCloses) {
    LocalHttpServer server;
    HttpResponse stall = HttpResponse::Stall(std::chrono::milliseconds(100));
    stall.body = "never sent";
    // The count starts at the status line, not at the body: the first 8 bytes are exactly
    // "HTTP/1.1".
    stall.stallAfterBytes = 8;
    server.Route("/slow", stall);

    // Returns only because the server closes after the 100 ms stall, although the request did not
    // ask for it.
    EXPECT_EQ(Exchange(server.Port(), "GET /slow HTTP/1.1\r\n\r\n"), "HTTP/1.1");
}

TEST(LocalHttpServerTest, ShutsDownWhileAResponseIsStalledOrNotRead) {
    auto server = std::make_unique<LocalHttpServer>();
    server->Route("/slow", HttpResponse::Stall(std::chrono::hours(1)));
    // 64 MiB is meant to exceed what the socket buffers take, so the server is caught in the
    // middle of sending.
    server->Route("/huge", HttpResponse::Text(std::string(64 * 1024 * 1024, 'x')));
    // The port is copied into the thread, which must not touch the server pointer while it is
    // being reset.
    std::thread stalled([port = server->Port()] { Exchange(port, "GET /slow HTTP/1.1\r\n\r\n"); });
    // A client that asks for a big page and never reads it.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server->Port());
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string_view huge = "GET /huge HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(idle, huge.data(), huge.size(), 0), static_cast<ssize_t>(huge.size()));
    // Both requests must have arrived first, or the shutdown could run before either response is
    // in progress.
    ASSERT_TRUE(server->WaitForRequests(2, std::chrono::seconds(10)));

    server.reset(); // must wait neither for the hour nor for the reader
    // Ends once the shutdown has closed the stalled connection, which lets Exchange return.
    stalled.join();
    ::close(idle);
}

} // namespace
} // namespace corvane::test
