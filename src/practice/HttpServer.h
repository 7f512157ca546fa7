#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// A small HTTP/1.1 server for local sites: GET and HEAD only, one request per
// connection, listening on 127.0.0.1 alone so nothing outside the machine can
// reach it.
namespace corvane::practice {

// The request as it came: path and query still percent-encoded.
struct HttpGet {
    std::string path;  // "/list/a_1.htm"
    std::string query; // "key=%bb%fa&page=2", without "?"
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/html; charset=gbk";
    std::string body;
};

using HttpGetHandler = std::function<HttpReply(const HttpGet&)>;

class HttpServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpServer {
public:
    // Listens on 127.0.0.1:port (0: a free port the system picks) and serves
    // until Stop or destruction. Throws HttpServerError when the port cannot
    // be bound. The handler runs on connection threads, several at once.
    HttpServer(std::uint16_t port, HttpGetHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    // Closes the listening socket and ends every connection; idempotent.
    void Stop();

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void Serve(int fd);
    void ReapFinished();
    std::size_t OpenConnections();

    HttpGetHandler handler_;
    int listenFd_ = -1;
    int wakeFd_ = -1; // readable once Stop was called; every poll watches it
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex connectionsMutex_;
    std::list<Connection> connections_;
    std::thread acceptThread_;
};

} // namespace corvane::practice
