#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace corvane::test {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct HttpRequest {
    std::string method;
    std::string target;  // path and query as sent, e.g. "/list?page=2"
    std::string version; // "HTTP/1.1"
    std::string requestLine;
    HttpHeaders headers; // in the order received
    std::string body;
    std::string raw;           // every byte of the request: request line, headers, body
    int connectionId = 0;      // 1 for the first accepted connection, 2 for the next, ...
    int indexOnConnection = 0; // 0 for the first request on its connection

    // Value of the first header with this name (any letter case), "" when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// What the server sends back. The server adds Connection and, unless the
// response is chunked, Content-Length; a raw response is sent as it is.
struct HttpResponse {
    int status = 200;
    HttpHeaders headers; // Content-Type defaults to "text/html"
    std::string body;
    bool chunked = false; // Transfer-Encoding: chunked, body cut into chunkSize pieces
    std::size_t chunkSize = 16;
    bool gzip = false;                  // body sent gzip-compressed with Content-Encoding: gzip
    bool closeConnection = false;       // "Connection: close" and the connection ends after it
    std::chrono::milliseconds delay{0}; // wait before answering
    // Stall: send the first stallAfterBytes bytes of the response, then send
    // nothing for stallFor, then close the connection without the rest.
    std::chrono::milliseconds stallFor{0};
    std::size_t stallAfterBytes = 0;
    // When not empty these exact bytes are the whole response and the
    // connection closes after them.
    std::string raw;
    // A streamed answer: raw is sent first (typically the head), then the
    // pieces next(0), next(1), ... one by one, pieceInterval apart, until
    // next gives nothing, the client goes away or the server stops; then the
    // connection closes.
    std::function<std::optional<std::string>(std::size_t index)> next;
    std::chrono::milliseconds pieceInterval{0};

    static HttpResponse Text(std::string body, int status = 200);
    static HttpResponse Redirect(std::string location, int status = 302);
    static HttpResponse Stall(std::chrono::milliseconds duration);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// A small HTTP/1.1 server for tests and benchmarks. Listens only on
// 127.0.0.1, on a port the system picks. Every connection gets its own
// thread, so slow responses are served concurrently. Keeps connections alive
// (Content-Length framing) unless the client or the response asks to close.
//
// Lookup order for a request target: exact routes, then handler routes, then
// served folders (by path prefix, query ignored), then the fallback handler,
// else 404.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // BaseUrl() + target; target starts with "/".
    std::string Url(std::string_view target) const;

    // Exact path+query routes.
    void Route(const std::string& target, HttpResponse response);
    void Route(const std::string& target, HttpHandler handler);
    // Serves files of folder under urlPrefix ("/site/" + "a/b.htm" -> folder/a/b.htm).
    void ServeFolder(const std::string& urlPrefix, const std::filesystem::path& folder);
    // Answers every request no route or folder matched.
    void SetFallback(HttpHandler handler);
    // Added to every response (benchmarks: a fixed per-page latency).
    void SetResponseDelay(std::chrono::milliseconds delay);

    std::vector<HttpRequest> Requests() const;
    std::size_t RequestCount() const;
    int ConnectionCount() const { return connectionCount_.load(); }
    void ClearRequests();
    // Waits until at least count requests have arrived; false on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until at least count connections have been accepted; false on time-out.
    bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void ServeConnection(int fd, int connectionId);
    // Reads the next whole request of a connection; false when there is none.
    bool ReadRequest(int fd, std::string& buffer, HttpRequest& request);
    // Appends what the client sent next; false when it closed or the server stops.
    bool ReceiveMore(int fd, std::string& buffer);
    HttpResponse Answer(const HttpRequest& request) const;
    HttpResponse FromFolder(const HttpRequest& request) const;
    // Sends first, then the pieces of a streamed answer.
    void SendStream(int fd, std::string_view first, const HttpResponse& response);
    // Sleeps up to duration; returns early (false) when the server stops.
    bool Pause(std::chrono::milliseconds duration);
    void ReapFinishedWorkers();

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connectionCount_{0};
    std::chrono::milliseconds responseDelay_{0};

    mutable std::mutex mutex_; // routes, folders, fallback, delay, requests
    mutable std::condition_variable changed_;
    std::map<std::string, HttpResponse> fixed_;
    std::map<std::string, HttpHandler> handlers_;
    std::vector<std::pair<std::string, std::filesystem::path>> folders_;
    HttpHandler fallback_;
    std::vector<HttpRequest> requests_;

    std::mutex workersMutex_;
    std::list<Worker> workers_;
    std::thread acceptThread_;
};

} // namespace corvane::test
