/*
 * Answers GET and HEAD requests on the loopback address, with one thread that accepts and one
 * thread per connection. The accept thread hands each client to Serve, which reads the head, calls
 * the handler, sends the reply and closes the socket. Waiting for a client or for socket data goes
 * through poll together with an eventfd that Stop makes readable and that is not read back, so a
 * single write wakes all waiters. The connection list is shared under a mutex, and the done flag
 * of an entry tells when its thread can be joined without a real wait.
 */
#include "practice/HttpServer.h"

#include "base/DebugLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::practice {
namespace {

using Clock = std::chrono::steady_clock;

// Tested before each read of at most 2048 bytes, so a buffer can grow past this limit by no more
// than one chunk.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr std::size_t kMaxConnections = 64;
// A client that sends its request this slowly is dropped.
constexpr auto kRequestDeadline = std::chrono::seconds(10);

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 503:
        return "Service Unavailable";
    default:
        return "Internal Server Error";
    }
}

// Content-Length comes from the body even when withBody is false, so a HEAD reply has the same
// headers as the GET would have.
std::string Serialize(const HttpReply& reply, bool withBody) {
    std::string wire = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       ReasonPhrase(reply.status) + "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n";
    if (reply.status == 405) {
        wire += "Allow: GET, HEAD\r\n";
    }
    wire += "\r\n";
    if (withBody) {
        wire += reply.body;
    }
    return wire;
}

HttpReply Plain(int status) {
    return {status, "text/plain; charset=us-ascii", std::string(ReasonPhrase(status)) + "\n"};
}

// Waits until fd is ready for `events` or Stop wakes every waiter; false on
// stop, error or when the deadline passed.
bool WaitReady(int fd, short events, int wakeFd, Clock::time_point deadline) {
    while (true) {
        // Worked out anew on each pass, so a poll interrupted by a signal goes on with the time
        // that is left instead of starting the wait again.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast cuts to whole milliseconds, so less than 1 ms counts as expired. The test also
        // keeps a negative timeout, which poll takes as endless, out of the call.
        if (left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (fds[1].revents & POLLIN) != 0) {
            return false;
        }
        // A hang-up or error counts as ready, so that the caller's next recv or send meets it and
        // ends the loop.
        return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// The request head up to the blank line; empty when the client gave none in time.
std::string ReadHead(int fd, int wakeFd) {
    const auto deadline = Clock::now() + kRequestDeadline;
    std::string buffer;
    while (buffer.find("\r\n\r\n") == std::string::npos) {
        if (buffer.size() > kMaxHeadBytes || !WaitReady(fd, POLLIN, wakeFd, deadline)) {
            return {};
        }
        char chunk[2048];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // Zero means the client closed before the blank line; the partial head is dropped and
        // Serve closes without a reply.
        if (got <= 0) {
            return {};
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    return buffer;
}

// Sends piece by piece as the socket takes the bytes, and gives up without a report on stop, error
// or deadline. MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, whose
// default action ends the process.
void SendAll(int fd, std::string_view bytes, int wakeFd) {
    const auto deadline = Clock::now() + kRequestDeadline;
    while (!bytes.empty() && WaitReady(fd, POLLOUT, wakeFd, deadline)) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

struct RequestLine {
    std::string method;
    std::string target;
    std::string version;
};

// Words that are missing stay empty: "GET /" leaves the version empty, which Serve answers with
// 400. Header lines after the first line are ignored.
RequestLine ParseRequestLine(const std::string& head) {
    RequestLine line;
    std::istringstream words(head.substr(0, head.find("\r\n")));
    words >> line.method >> line.target >> line.version;
    return line;
}

} // namespace

HttpServer::HttpServer(std::uint16_t port, HttpGetHandler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listenFd_ < 0 || wakeFd_ < 0) {
        // Copied before Stop, whose close calls may change errno. Stop has to be called here
        // because the destructor does not run for an object whose constructor throws.
        const std::string reason = std::strerror(errno);
        Stop();
        throw HttpServerError("cannot open a socket: " + reason);
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string reason = std::strerror(errno);
        Stop();
        throw HttpServerError("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + reason);
    }
    // For port 0 the system chose the number in bind, and getsockname has put it into address;
    // BaseUrl needs this real value.
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses the descriptors and the handler at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
    Stop();
}

std::string HttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// The order matters: wake the waiters, join the accept thread so that no connection can be added
// any more, join the connection threads, and only then close the descriptors they poll. A handler
// that is running is not interrupted; Stop waits for it to return. It must not be called from a
// handler, whose thread would then have to join itself.
void HttpServer::Stop() {
    if (stopping_.exchange(true)) {
        return;
    }
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    {
        // Holding the mutex while joining cannot deadlock, since Serve and the done flag do not
        // use it.
        std::lock_guard lock(connectionsMutex_);
        for (Connection& connection : connections_) {
            connection.thread.join();
        }
        connections_.clear();
    }
    for (int* fd : {&listenFd_, &wakeFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void HttpServer::AcceptLoop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            DebugLog(std::string("practice site: poll failed: ") + std::strerror(errno));
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Ended connections keep their entry until the next client arrives; without this call they
        // would go on counting towards kMaxConnections.
        ReapFinished();
        if (OpenConnections() >= kMaxConnections) {
            // Sent from the accept thread without reading the request, and without blocking, so a
            // slow client cannot hold up the others.
            const std::string wire = Serialize(Plain(503), true);
            [[maybe_unused]] const auto sent =
                ::send(fd, wire.data(), wire.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            continue;
        }
        // Shared by the list entry and the thread, so the flag stays at one address while the
        // entry is moved into the list.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(connectionsMutex_);
        connections_.push_back({std::thread([this, fd, done] {
                                    Serve(fd);
                                    *done = true;
                                }),
                                done});
    }
}

void HttpServer::ReapFinished() {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (*it->done) {
            // Setting the flag is the last statement of the thread, so this join hardly waits.
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t HttpServer::OpenConnections() {
    std::lock_guard lock(connectionsMutex_);
    return connections_.size();
}

void HttpServer::Serve(int fd) {
    const std::string head = ReadHead(fd, wakeFd_);
    if (!head.empty()) {
        const RequestLine line = ParseRequestLine(head);
        HttpReply reply;
        if (line.method != "GET" && line.method != "HEAD") {
            reply = Plain(405);
        } else if (!line.target.starts_with('/') || !line.version.starts_with("HTTP/1.")) {
            reply = Plain(400);
        } else {
            // "/search.htm?key=a" gives the path "/search.htm" and the query "key=a". Without a
            // "?" mark is npos, and substr(0, npos) takes the whole target.
            const std::size_t mark = line.target.find('?');
            HttpGet request{line.target.substr(0, mark), mark == std::string::npos
                                                             ? std::string()
                                                             : line.target.substr(mark + 1)};
            // An exception leaving the thread function would end the whole program, so a
            // std::exception becomes a log line and a 500 for this client alone.
            try {
                reply = handler_(request);
            } catch (const std::exception& error) {
                DebugLog(std::string("practice site: ") + line.target + ": " + error.what());
                reply = Plain(500);
            }
        }
        SendAll(fd, Serialize(reply, line.method != "HEAD"), wakeFd_);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace corvane::practice
