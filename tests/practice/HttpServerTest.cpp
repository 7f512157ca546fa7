/*
 * Talks to HttpServer over plain sockets, so answers are checked as raw bytes with no HTTP client
 * in between. Exchange sends one request and reads until the server closes the connection, which
 * is how it knows that an answer is complete. The fixture's handler echoes path and query and
 * records what it gets, so a test can tell a request that reached the handler from one the server
 * dealt with itself.
 */
#include "practice/HttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::practice {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives -1 when the connection fails, with the socket already closed. Otherwise the caller owns
// the descriptor and has to close it.
int Connect(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ReadToEnd(int fd) {
    std::string bytes;
    char chunk[4096];
    ssize_t got = 0;
    // recv gives 0 once the server has closed and -1 on an error. Both end the loop, and the bytes
    // read so far are returned.
    while ((got = ::recv(fd, chunk, sizeof chunk, 0)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Sends the raw request and returns every byte of the answer.
std::string Exchange(std::uint16_t port, const std::string& request) {
    const int fd = Connect(port);
    if (fd < 0) {
        return "no connection";
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // MSG_NOSIGNAL above matters when the server hangs up early: send then fails, where SIGPIPE
    // would end the whole test program.
    std::string answer = ReadToEnd(fd);
    ::close(fd);
    return answer;
}

class HttpServerTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which the tests read back with server.Port().
    HttpServer server{0, [this](const HttpGet& request) {
                          std::lock_guard lock(seenMutex);
                          // Recorded before the throw below, so /boom counts as seen too.
                          seen.push_back(request);
                          if (request.path == "/boom") {
                              throw std::runtime_error("handler failed");
                          }
                          return HttpReply{request.path == "/missing" ? 404 : 200, "text/plain",
                                           "path=" + request.path + " query=" + request.query};
                      }};
    std::mutex seenMutex;
    std::vector<HttpGet> seen;

    std::size_t SeenCount() {
        std::lock_guard lock(seenMutex);
        return seen.size();
    }
};

TEST_F(HttpServerTest, AnswersGetWithTheHandlersReplyAndClosesTheConnection) {
    const std::string answer =
        Exchange(server.Port(), "GET /a/b.htm?key=%bb%fa&page=2 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-Type: text/plain\r\n"));
    EXPECT_THAT(answer, HasSubstr("Connection: close\r\n"));
    // The query reaches the handler without its question mark and with %bb%fa not decoded.
    const std::string body = "path=/a/b.htm query=key=%bb%fa&page=2";
    EXPECT_THAT(answer, HasSubstr("Content-Length: " + std::to_string(body.size()) + "\r\n"));
    EXPECT_THAT(answer, ::testing::EndsWith("\r\n\r\n" + body));
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/");
}

TEST_F(HttpServerTest, StatusOfEveryKindOfRequest) {
    // The method is judged before the rest of the line: "garbage" gives 405, while a GET with a
    // path lacking its slash or with a foreign protocol gives 400.
    const std::pair<std::string, std::string> cases[] = {
        {"GET /missing HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n"},
        {"GET /boom HTTP/1.1\r\n\r\n", "HTTP/1.1 500 Internal Server Error\r\n"},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\n"},
        {"GET nopath HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
        {"GET / SPDY/3\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
        {"garbage\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\n"},
    };
    for (const auto& [request, statusLine] : cases) {
        EXPECT_THAT(Exchange(server.Port(), request), StartsWith(statusLine)) << request;
    }
    // Only the two well-formed GETs reached the handler.
    EXPECT_EQ(SeenCount(), 2u);
}

// HEAD reports the length that a GET would have, here 5 + 2 + 7 = 14, but nothing follows the
// blank line.
TEST_F(HttpServerTest, HeadGetsTheHeadersWithoutTheBody) {
    const std::string answer = Exchange(server.Port(), "HEAD /x HTTP/1.0\r\n\r\n");
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-Length: 14\r\n")); // "path=/x query="
    EXPECT_THAT(answer, ::testing::EndsWith("\r\n\r\n"));
}

TEST_F(HttpServerTest, AnOverlongHeadIsDroppedWithoutAnAnswer) {
    const std::string request = "GET /" + std::string(40 * 1024, 'a') + " HTTP/1.1\r\n\r\n";
    // An empty answer differs from "no connection": the server accepted the connection and then
    // closed it.
    EXPECT_EQ(Exchange(server.Port(), request), "");
    EXPECT_EQ(SeenCount(), 0u);
}

TEST_F(HttpServerTest, StopEndsIdleConnectionsAndRefusesNewOnes) {
    const int idle = Connect(server.Port());
    ASSERT_GE(idle, 0);
    // The idle connection has sent nothing. If Stop left it open, the read below would wait for
    // good.
    server.Stop();
    EXPECT_EQ(ReadToEnd(idle), ""); // closed by the server, not answered
    ::close(idle);
    EXPECT_EQ(Connect(server.Port()), -1);
    server.Stop(); // a second stop does nothing
}

TEST(HttpServerPortTest, ABusyPortIsReportedWithItsNumber) {
    HttpServer first(0, [](const HttpGet&) { return HttpReply{}; });
    try {
        // The constructor itself has to throw, so a busy port is known before any request is made.
        HttpServer second(first.Port(), [](const HttpGet&) { return HttpReply{}; });
        FAIL() << "a second server listened on the same port";
    } catch (const HttpServerError& error) {
        EXPECT_THAT(error.what(), HasSubstr("127.0.0.1:" + std::to_string(first.Port())));
    }
}

} // namespace
} // namespace corvane::practice
