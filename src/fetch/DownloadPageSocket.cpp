#include "base/DebugLog.h"
#include "fetch/CurlTransfer.h"
#include "fetch/DownUrl.h"
#include "fetch/HttpBody.h"
#include "fetch/TcpConnection.h"
#include "fetch/UrlScheme.h"
#include "templates/LinkResolve.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace corvane {
namespace {

using Clock = TcpConnection::Clock;
using namespace std::chrono_literals;

constexpr std::string_view kAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705)";
// A fixed analytics cookie some directory sites expect from a returning browser.
constexpr std::string_view kCookie =
    "WT_FPC=id=2b3c4d5e6f708192a3b4c5d6e7f80912;lv=1262304000000;ss=1262304000000;";
// Longest wait for the first bytes of the response head, and for any later bytes.
constexpr auto kHeadWait = 5s;
constexpr auto kReceiveWait = 8s;

Clock::time_point DeadlineOf(const FetchOptions& options) {
    if (options.timeoutSeconds <= 0) {
        return Clock::time_point::max();
    }
    return Clock::now() + std::chrono::seconds(options.timeoutSeconds);
}

Clock::time_point WaitUntil(std::chrono::seconds wait, Clock::time_point deadline) {
    return std::min(Clock::now() + wait, deadline);
}

// Control bytes would change the request text itself.
bool HasControlBytes(std::string_view address) {
    return std::any_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::optional<std::uint16_t> PortOf(const UrlParts& parts) {
    if (parts.port.empty()) {
        return 80;
    }
    unsigned port = 0;
    const char* end = parts.port.data() + parts.port.size();
    const auto [stop, error] = std::from_chars(parts.port.data(), end, port);
    if (error != std::errc() || stop != end || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

std::string RequestText(const UrlParts& parts, std::string_view referer) {
    const std::string path = parts.path.empty() ? "/" : parts.path;
    const std::string host = parts.port.empty() ? parts.host : parts.host + ":" + parts.port;
    std::string text;
    text += "GET " + path + " HTTP/1.1\r\n";
    text += "Accept: */*\r\n";
    text += "User-Agent: " + std::string(kAgent) + "\r\n";
    text += "Referer: " + std::string(referer) + "\r\n";
    text += "Cookie: " + std::string(kCookie) + "\r\n";
    text += "Host: " + host + "\r\n";
    text += "Connection: close\r\n";
    text += "\r\n";
    return text;
}

std::string ViaCurl(const FetchSession& session, std::string_view address,
                    std::string_view referer) {
    CurlRequest request;
    request.url = std::string(address);
    request.userAgent = std::string(kAgent);
    request.cookie = std::string(kCookie);
    // "Referer;" makes curl send the header with an empty value.
    request.headers = {"Accept: */*",
                       referer.empty() ? "Referer;" : "Referer: " + std::string(referer)};
    return CurlGet(session, request);
}

std::string ReadResponseBody(TcpConnection& connection, Clock::time_point deadline,
                             std::string_view address) {
    std::string received;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (connection.Receive(received, WaitUntil(kHeadWait, deadline)) !=
            TcpConnection::Received::Data) {
            DebugLog("fetch: " + std::string(address) + ": no complete response head");
            return {};
        }
    }
    const BodyFraming framing = FramingOf(std::string_view(received).substr(0, headEnd));
    received.erase(0, headEnd + 4);
    while (!BodyComplete(framing, received)) {
        const auto outcome = connection.Receive(received, WaitUntil(kReceiveWait, deadline));
        if (outcome == TcpConnection::Received::TimedOut) {
            DebugLog("fetch: " + std::string(address) + ": time-out, partial page kept");
        }
        if (outcome != TcpConnection::Received::Data) {
            break;
        }
    }
    return BodyOf(framing, received);
}

} // namespace

std::string DownloadPageSocket(const FetchSession& session, std::string_view address,
                               bool withReferer) {
    if (address.empty()) {
        return {};
    }
    if (HasControlBytes(address)) {
        DebugLog("fetch: address with control characters refused");
        return {};
    }
    const std::string referer = withReferer ? UrlDirectory(address) : std::string();
    if (IsHttpsAddress(address)) {
        return ViaCurl(session, address, referer);
    }
    const UrlParts parts = SplitUrl(address);
    const auto port = PortOf(parts);
    if (!port) {
        DebugLog("fetch: " + std::string(address) + ": bad port");
        return {};
    }
    const auto deadline = DeadlineOf(session.Options());
    TcpConnection connection(&session.Cancelled());
    if (!connection.Connect(parts.host, *port, deadline)) {
        DebugLog("fetch: " + std::string(address) + ": cannot connect");
        return {};
    }
    if (!connection.SendAll(RequestText(parts, referer), deadline)) {
        DebugLog("fetch: " + std::string(address) + ": cannot send the request");
        return {};
    }
    std::string body = ReadResponseBody(connection, deadline, address);
    if (session.Cancelled()) {
        DebugLog("fetch: " + std::string(address) + ": cancelled");
        return {};
    }
    return body;
}

} // namespace corvane
