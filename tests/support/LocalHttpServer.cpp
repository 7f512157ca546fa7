/*
 * Answers HTTP requests on a loopback port from its own threads. One thread accepts connections
 * and starts a worker for each; the worker reads a request, records it, looks up the answer, turns
 * it into bytes and sends them, then takes the next request while the connection stays alive.
 * Routes, settings and recorded requests are shared under mutex_, and changed_ wakes both callers
 * waiting for traffic and workers that are pausing. Socket waits are cut into short polls, so
 * threads notice stopping_ and the destructor can join them.
 */
#include "support/LocalHttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace corvane::test {
namespace {

// The longest a socket wait lasts before its loop looks at stopping_ again.
constexpr int kPollMs = 20;
// Checked before each read, so the buffer can pass it by up to one read of 4096 bytes.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 127 can
               // be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    // Adding on the left avoids an unsigned subtraction that would wrap when word is longer than
    // text.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, word.size()), word)) {
            return true;
        }
    }
    return false;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

std::string GzipBytes(std::string_view data) {
    z_stream stream{};
    // 15 window bits + 16: gzip wrapper instead of zlib.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // Room for the whole result, so a single Z_FINISH call must reach Z_STREAM_END; any other
    // result is treated as failure.
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Comes before the check so that the zlib state is freed even when the function throws.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return out;
}

// The comparison is case-sensitive: "a.htm" is text/html, but "A.HTM" falls through to
// application/octet-stream.
std::string ContentTypeFor(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    if (ext == ".htm" || ext == ".html") {
        return "text/html";
    }
    if (ext == ".txt") {
        return "text/plain";
    }
    if (ext == ".xml") {
        return "text/xml";
    }
    return "application/octet-stream";
}

bool HasHeaderNamed(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return EqualsNoCase(header.first, name); });
}

// Twenty bytes with chunkSize 16 become a chunk headed "10", one headed "4" and the closing zero
// chunk. An empty body is just the zero chunk, and a chunkSize of 0 counts as 1 so that the loop
// moves on.
std::string ChunkedBody(std::string_view body, std::size_t chunkSize) {
    std::string out;
    const std::size_t step = std::max<std::size_t>(chunkSize, 1);
    for (std::size_t pos = 0; pos < body.size(); pos += step) {
        const auto piece = body.substr(pos, step);
        std::ostringstream size;
        size << std::hex << piece.size();
        out += size.str() + "\r\n";
        out += piece;
        out += "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}

// The bytes on the wire for a response; keepAlive decides the Connection header.
std::string Serialize(const HttpResponse& response, bool keepAlive) {
    // raw wins over the other fields: status, headers, body, gzip and chunked are then ignored.
    if (!response.raw.empty()) {
        return response.raw;
    }
    // Compression comes first, so the chunk sizes or Content-Length below count the compressed
    // bytes.
    std::string body = response.gzip ? GzipBytes(response.body) : response.body;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       ReasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (!HasHeaderNamed(response.headers, "Content-Type")) {
        head += "Content-Type: text/html\r\n";
    }
    if (response.gzip) {
        head += "Content-Encoding: gzip\r\n";
    }
    if (response.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
        body = ChunkedBody(body, response.chunkSize);
    } else {
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    return head + "\r\n" + body;
}

// Sends everything unless the client stops reading and the server is stopping.
bool SendAll(int fd, std::string_view bytes, const std::atomic<bool>& stopping) {
    while (!bytes.empty() && !stopping) {
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that could end
        // the process. MSG_DONTWAIT lets a large send return after part of the bytes, so the loop
        // gets back to checking stopping_.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return bytes.empty();
}

// Parses the head (request line and headers, without the blank line).
bool ParseHead(std::string_view head, HttpRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    request.requestLine = std::string(head.substr(0, lineEnd));
    std::istringstream first(request.requestLine);
    first >> request.method >> request.target >> request.version;
    // A missing version is accepted and stays empty; WantsKeepAlive then treats the request like
    // HTTP/1.1.
    if (request.method.empty() || request.target.empty()) {
        return false;
    }
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const auto line = head.substr(
            start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        // Splits at the first colon, so "Host: a:80" gives "Host" and "a:80". A line without a
        // colon is skipped.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
    }
    return true;
}

std::size_t ContentLength(const HttpRequest& request) {
    const std::string text = request.Header("Content-Length");
    std::size_t length = 0;
    // Without the header, or with text that is not a number, the length is 0 and the request
    // counts as having no body.
    std::istringstream(text) >> length;
    return length;
}

bool WantsKeepAlive(const HttpRequest& request, const HttpResponse& response) {
    // Raw and streamed answers may carry no length the client could use, so closing the connection
    // marks their end.
    if (response.closeConnection || !response.raw.empty() || response.next) {
        return false;
    }
    const std::string connection = request.Header("Connection");
    // HTTP/1.0 closes unless the client asks to keep the connection; later versions keep it unless
    // the client asks to close.
    if (request.version == "HTTP/1.0") {
        return ContainsNoCase(connection, "keep-alive");
    }
    return !ContainsNoCase(connection, "close");
}

bool IsSafeRelative(const std::filesystem::path& relative) {
    // Joining a folder with an absolute path drops the folder. With the prefix "/site/", the
    // target "/site//x/y" leaves "/x/y", which is refused here.
    if (relative.is_absolute()) {
        return false;
    }
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    return std::none_of(relative.begin(), relative.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

} // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
    return HasHeaderNamed(headers, name);
}

HttpResponse HttpResponse::Text(std::string body, int status) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpResponse HttpResponse::Redirect(std::string location, int status) {
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    response.body = "moved";
    return response;
}

// stallAfterBytes stays 0, so the client gets no byte at all, just an open connection that closes
// after duration.
HttpResponse HttpResponse::Stall(std::chrono::milliseconds duration) {
    HttpResponse response;
    response.stallFor = duration;
    return response;
}

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        throw std::runtime_error("test server: socket failed");
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // loopback only, never any other interface
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 128) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket and port_ are ready. A throw further up therefore leaves no
    // running thread behind.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // The flag is atomic but is still set under mutex_. Otherwise a worker in Pause could test
        // it, miss the notification sent just before it starts to wait, and sleep for its full
        // duration.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Joined before the workers, because this thread adds to workers_; afterwards the list can no
    // longer grow, and nothing polls the listening socket.
    acceptThread_.join();
    ::close(listenFd_);
    std::lock_guard lock(workersMutex_);
    for (auto& worker : workers_) {
        worker.thread.join();
    }
}

std::string LocalHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::Url(std::string_view target) const {
    return BaseUrl() + std::string(target);
}

void LocalHttpServer::Route(const std::string& target, HttpResponse response) {
    std::lock_guard lock(mutex_);
    fixed_[target] = std::move(response);
}

// Fixed responses and handlers live in separate maps, and Answer looks at the fixed ones first.
// Adding a handler therefore does not replace a fixed response for the same target.
void LocalHttpServer::Route(const std::string& target, HttpHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[target] = std::move(handler);
}

void LocalHttpServer::ServeFolder(const std::string& urlPrefix,
                                  const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    // Folders are tried in the order they were added, so with overlapping prefixes the earlier one
    // wins if it has the file.
    folders_.emplace_back(urlPrefix, folder);
}

void LocalHttpServer::SetFallback(HttpHandler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

void LocalHttpServer::SetResponseDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    // A worker reads the delay when it records a request, so a change affects requests recorded
    // after it.
    responseDelay_ = delay;
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // Returned as a copy, since workers may go on appending once the lock is released.
    return requests_;
}

std::size_t LocalHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LocalHttpServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    // WaitForRequests counts from zero again after this, while the connection count and connection
    // ids carry on.
    requests_.clear();
}

bool LocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is also tested on entry, so requests recorded before the call count too.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LocalHttpServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connectionCount_.load() >= count; });
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        int connectionId = 0;
        {
            std::lock_guard lock(mutex_);
            // Counted under mutex_ although it is atomic, so WaitForConnections cannot miss the
            // change between its test and its wait.
            connectionId = ++connectionCount_;
        }
        changed_.notify_all();
        // Finished threads are collected as each new connection arrives, which keeps workers_ from
        // growing through a long run.
        ReapFinishedWorkers();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(workersMutex_);
        // The thread holds its own reference to done and sets it as its last step, so
        // ReapFinishedWorkers can join it with hardly any wait.
        workers_.push_back(Worker{std::thread([this, fd, connectionId, done] {
                                      ServeConnection(fd, connectionId);
                                      *done = true;
                                  }),
                                  done});
    }
}

void LocalHttpServer::ReapFinishedWorkers() {
    std::lock_guard lock(workersMutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            // erase returns the following element, so the loop must not advance the iterator
            // itself in this branch.
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool LocalHttpServer::ReceiveMore(int fd, std::string& buffer) {
    while (!stopping_) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        // 0 means the client closed its side and a negative value is an error; both end the
        // connection.
        if (got <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    return false;
}

bool LocalHttpServer::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // Notifications about new requests or connections wake this wait too, but it goes back to
    // sleep unless stopping_ is set. The result is true when the full duration has passed; a zero
    // duration returns at once.
    return !changed_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

void LocalHttpServer::SendStream(int fd, std::string_view first, const HttpResponse& response) {
    if (!SendAll(fd, first, stopping_)) {
        return;
    }
    for (std::size_t index = 0;; ++index) {
        const std::optional<std::string> piece = response.next(index);
        // The first piece goes out right behind first; pauses fall between pieces, so three pieces
        // have two. When next gives nothing, the stream ends without another pause.
        if (!piece || (index > 0 && !Pause(response.pieceInterval)) ||
            !SendAll(fd, *piece, stopping_)) {
            return;
        }
    }
}

bool LocalHttpServer::ReadRequest(int fd, std::string& buffer, HttpRequest& request) {
    // Searched before reading, because the buffer may already hold the next request if the client
    // sent several together.
    std::size_t headEnd = buffer.find("\r\n\r\n");
    while (headEnd == std::string::npos) {
        if (buffer.size() > kMaxHeadBytes || !ReceiveMore(fd, buffer)) {
            return false;
        }
        // Not HTTP (a TLS hello, say): drop the connection rather than wait.
        if (!std::isupper(static_cast<unsigned char>(buffer.front()))) {
            return false;
        }
        headEnd = buffer.find("\r\n\r\n");
    }
    if (!ParseHead(std::string_view(buffer).substr(0, headEnd), request)) {
        return false;
    }
    const std::size_t bodyLength = ContentLength(request);
    // The 4 is the blank line "\r\n\r\n": a head ending at 60 with a body of 5 makes 69 bytes in
    // total.
    const std::size_t total = headEnd + 4 + bodyLength;
    while (buffer.size() < total) {
        if (!ReceiveMore(fd, buffer)) {
            return false;
        }
    }
    request.body = buffer.substr(headEnd + 4, bodyLength);
    request.raw = buffer.substr(0, total);
    // Bytes past this request belong to the next one on the connection and stay in the buffer.
    buffer.erase(0, total);
    return true;
}

void LocalHttpServer::ServeConnection(int fd, int connectionId) {
    std::string buffer;
    bool open = true;
    for (int index = 0; open; ++index) {
        HttpRequest request;
        if (!ReadRequest(fd, buffer, request)) {
            break;
        }
        request.connectionId = connectionId;
        request.indexOnConnection = index;
        std::chrono::milliseconds delay;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer is worked out, so a client that has its response can rely
            // on the request being in the list.
            requests_.push_back(request);
            delay = responseDelay_;
        }
        changed_.notify_all();

        // A handler runs on this connection's thread, so handlers for different connections can
        // run at the same time and must guard any state they share.
        const HttpResponse response = Answer(request);
        const bool keepAlive = WantsKeepAlive(request, response);
        const std::string wire = Serialize(response, keepAlive);
        // The server-wide delay and the response's own delay add up, and both pass before the
        // first byte is sent.
        if (!Pause(delay + response.delay)) {
            break;
        }
        if (response.stallFor.count() > 0) {
            // stallAfterBytes counts from the start of the status line, not of the body. A value
            // beyond the end sends the whole response and then still stalls.
            SendAll(fd, std::string_view(wire).substr(0, response.stallAfterBytes), stopping_);
            Pause(response.stallFor);
            break;
        }
        if (response.next) {
            SendStream(fd, wire, response);
            break;
        }
        // A failed or interrupted send ends the connection even if it was to be kept alive.
        open = SendAll(fd, wire, stopping_) && keepAlive;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

HttpResponse LocalHttpServer::Answer(const HttpRequest& request) const {
    HttpHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (const auto fixed = fixed_.find(request.target); fixed != fixed_.end()) {
            return fixed->second;
        }
        if (const auto found = handlers_.find(request.target); found != handlers_.end()) {
            handler = found->second;
        }
    }
    // The handler was copied out and runs without mutex_. It can therefore call Requests or Route
    // on this server without deadlock, and a slow one does not hold up other connections.
    if (handler) {
        return handler(request);
    }
    HttpResponse fromFolder = FromFolder(request);
    // FromFolder reports a missing file as 404 and a found one as 200, so the status alone decides
    // whether the fallback is asked.
    if (fromFolder.status != 404) {
        return fromFolder;
    }
    {
        std::lock_guard lock(mutex_);
        handler = fallback_;
    }
    // Without a fallback, the 404 page made by FromFolder is the answer.
    return handler ? handler(request) : fromFolder;
}

HttpResponse LocalHttpServer::FromFolder(const HttpRequest& request) const {
    // Without a '?' find gives npos, and substr then keeps the whole target.
    const std::string path = request.target.substr(0, request.target.find('?'));
    std::lock_guard lock(mutex_);
    for (const auto& [prefix, folder] : folders_) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (path.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::filesystem::path relative = path.substr(prefix.size());
        if (!IsSafeRelative(relative)) {
            // Moves on rather than giving up, since a folder added later may match the same path.
            continue;
        }
        std::ifstream in(folder / relative, std::ios::binary);
        // Opening a directory for reading can succeed on Linux, so directories are ruled out
        // separately.
        if (!in || std::filesystem::is_directory(folder / relative)) {
            continue;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        HttpResponse response = HttpResponse::Text(bytes.str());
        response.headers.emplace_back("Content-Type", ContentTypeFor(relative));
        return response;
    }
    return HttpResponse::Text("<html><body>Not Found</body></html>", 404);
}

} // namespace corvane::test
