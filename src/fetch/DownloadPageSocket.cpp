/*
 * Fetches a page with a hand-written HTTP/1.1 GET over a TcpConnection, or through CurlGet when
 * the address is https. FetchPageSocket checks the address and port, fixes one deadline, then
 * connects, sends the request text and reads the answer. ReadHead gathers bytes up to the blank
 * line, and the body bytes that came with them go to an HttpBodyReader before ReadBody receives
 * more. The deadline is an absolute time handed to every network step, so the steps share one time
 * budget.
 */
#include "base/DebugLog.h"
#include "fetch/CurlTransfer.h"
#include "fetch/DownUrl.h"
#include "fetch/FetchLog.h"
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
// Longest wait for the first bytes of the response head, and for any later
// bytes; the whole transfer still ends at the session's time-out.
constexpr auto kHeadWait = 5s;
constexpr auto kReceiveWait = 8s;
// Real response heads are a few kilobytes.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// A time-out of zero or less gives the largest time point, which the clock never reaches, so only
// the waits for single receives still apply.
Clock::time_point DeadlineOf(const FetchOptions& options) {
    if (options.timeoutSeconds <= 0) {
        return Clock::time_point::max();
    }
    return Clock::now() + std::chrono::seconds(options.timeoutSeconds);
}

// With 20 seconds left and a wait of 8, the result is now + 8 s; with 3 seconds left it is the
// deadline itself.
Clock::time_point WaitUntil(std::chrono::seconds wait, Clock::time_point deadline) {
    return std::min(Clock::now() + wait, deadline);
}

// Control bytes would change the request text itself.
bool HasControlBytes(std::string_view address) {
    return std::any_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20
        // without this cast, so addresses with non-ASCII letters would be refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The whole text must be a decimal number from 1 to 65535: "8080" gives 8080, while "80a" (parsing
// stops early), "0" and "70000" give nullopt.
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

// Host names the port only when the address does, as in "example.org:8080". The Referer line is
// sent even when its value is empty.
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
    // When a response has neither chunks nor a Content-Length, the server's close is the only sign
    // that the body has ended.
    text += "Connection: close\r\n";
    text += "\r\n";
    return text;
}

FetchedPage ViaCurl(const FetchSession& session, std::string_view address,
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

// Receives up to the blank line after the response head. Returns the head's
// length; received then also holds the first body bytes.
std::optional<std::size_t> ReadHead(TcpConnection& connection, Clock::time_point deadline,
                                    std::string& received) {
    // The overlap of three bytes covers a marker split between receives: if 500 bytes end in
    // "\r\n\r", the next search starts at 497 and finds the marker once "\n" arrives.
    std::size_t searchFrom = 0;
    for (;;) {
        const auto headEnd = received.find("\r\n\r\n", searchFrom);
        if (headEnd != std::string::npos) {
            return headEnd;
        }
        // The marker is looked for first, so a head that is already complete is accepted even if
        // it is long or the time has just run out.
        if (received.size() > kMaxHeadBytes || Clock::now() >= deadline) {
            return std::nullopt;
        }
        // A trickled head is searched only where new bytes can complete the marker.
        searchFrom = received.size() < 3 ? 0 : received.size() - 3;
        if (connection.Receive(received, WaitUntil(kHeadWait, deadline)) !=
            TcpConnection::Received::Data) {
            return std::nullopt;
        }
    }
}

// Feeds the body as it arrives until the framing says it is whole, the
// connection closes or the whole transfer's time is up.
void ReadBody(TcpConnection& connection, Clock::time_point deadline, HttpBodyReader& reader,
              std::string_view address) {
    std::string bytes;
    while (reader.Current() == HttpBodyReader::State::More) {
        // Receive adds to the string it is given, as ReadHead relies on, so bytes already fed must
        // be cleared or they would be fed twice.
        bytes.clear();
        // The deadline is tested before each receive, so a server that keeps sending small pieces
        // cannot stretch the transfer past it.
        const auto outcome = Clock::now() >= deadline
                                 ? TcpConnection::Received::TimedOut
                                 : connection.Receive(bytes, WaitUntil(kReceiveWait, deadline));
        if (outcome == TcpConnection::Received::TimedOut) {
            LogFetch(address, "time-out, partial page kept");
        }
        if (outcome != TcpConnection::Received::Data) {
            return;
        }
        reader.Feed(bytes);
    }
}

FetchedPage ReadResponse(TcpConnection& connection, const FetchSession& session,
                         Clock::time_point deadline, std::string_view address) {
    std::string received;
    const auto headEnd = ReadHead(connection, deadline, received);
    if (!headEnd) {
        LogFetch(address, "no complete response head");
        return FetchedPage::Failed();
    }
    // This view points into received, so the status and framing must be taken from it before
    // received is emptied below.
    const std::string_view head = std::string_view(received).substr(0, *headEnd);
    FetchedPage page;
    page.status = StatusOf(head);
    HttpBodyReader reader(FramingOf(head), session.Options().maxPageBytes);
    // The 4 skips the marker "\r\n\r\n": with a head of 200 bytes the body starts at 204. These
    // bytes may already complete the body, and then ReadBody receives nothing.
    reader.Feed(std::string_view(received).substr(*headEnd + 4));
    received = std::string();
    ReadBody(connection, deadline, reader, address);
    if (reader.Current() == HttpBodyReader::State::Bad) {
        LogFetch(address, "malformed chunked body");
        return FetchedPage::Failed();
    }
    if (reader.Current() == HttpBodyReader::State::TooLarge) {
        LogFetch(address, PageTooLargeText(session.Options().maxPageBytes));
        return FetchedPage::Failed();
    }
    page.body = reader.TakeBody();
    return page;
}

} // namespace

FetchedPage FetchPageSocket(const FetchSession& session, std::string_view address,
                            bool withReferer) {
    if (address.empty()) {
        return FetchedPage::Failed();
    }
    if (HasControlBytes(address)) {
        DebugLog("fetch: address with control characters refused");
        return FetchedPage::Failed();
    }
    const std::string referer = withReferer ? UrlDirectory(address) : std::string();
    // This branch comes before the port handling, so the default port 80 of PortOf is not applied
    // to an https address.
    if (IsHttpsAddress(address)) {
        return ViaCurl(session, address, referer);
    }
    const UrlParts parts = SplitUrl(address);
    const auto port = PortOf(parts);
    if (!port) {
        LogFetch(address, "bad port");
        return FetchedPage::Failed();
    }
    // Taken before connecting, so all steps draw on the same allowance: of 30 seconds, a connect
    // that takes 10 leaves 20 for sending and reading.
    const auto deadline = DeadlineOf(session.Options());
    TcpConnection connection(&session.Cancelled());
    if (!connection.Connect(parts.host, *port, deadline)) {
        LogFetch(address, "cannot connect");
        return FetchedPage::Failed();
    }
    if (!connection.SendAll(RequestText(parts, referer), deadline)) {
        LogFetch(address, "cannot send the request");
        return FetchedPage::Failed();
    }
    FetchedPage page = ReadResponse(connection, session, deadline, address);
    // ReadResponse returns the body read so far when receiving stops early, so a cancel must be
    // tested here to keep a cut-off page from passing as a good one.
    if (session.Cancelled()) {
        LogFetch(address, "cancelled");
        return FetchedPage::Failed();
    }
    return page;
}

std::string DownloadPageSocket(const FetchSession& session, std::string_view address,
                               bool withReferer) {
    return FetchPageSocket(session, address, withReferer).body;
}

} // namespace corvane
