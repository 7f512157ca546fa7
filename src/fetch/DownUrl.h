#pragma once

#include "fetch/FetchOptions.h"
#include "fetch/FetchSession.h"

#include <string>
#include <string_view>

// Page downloads: address in, response body bytes out, no character conversion.
namespace corvane {

// GET through libcurl: redirects followed, the session's shared cookie store,
// gzip accepted, the proxy of the options or else of the environment, the
// session's time-out. An address that does not start with "http://" or
// "https://" (any letter case) is fetched as "http://" + address. The cookie
// text, when given, is sent as a Cookie header. The body is returned whatever
// the HTTP status; an address that cannot be fetched gives the empty text.
// Throws std::runtime_error only when no HTTP client handle can be created.
std::string DownloadPage(const FetchSession& session, std::string_view address,
                         std::string_view cookie = {});

// GET over a plain TCP connection with the fixed request text of the
// Referer-enabled engines; with withReferer the Referer is the address's
// directory. Honours the port of the address, asks the server to close the
// connection, decodes chunked bodies and returns the body only. "https://"
// addresses go through libcurl with the same request headers. Failures give
// the empty text (or the part of the body read before a time-out).
// Throws std::runtime_error only when no socket can be created.
std::string DownloadPageSocket(const FetchSession& session, std::string_view address,
                               bool withReferer);

// The parts of an address as the socket download sees them. port is the text
// after ":" in the host part, empty when there is none.
struct UrlParts {
    std::string host;
    std::string path;
    std::string port;
};

// Host starts after a leading "http://" (any letter case; also "https://")
// or at the start, and ends before the first "/"; the path is the rest.
UrlParts SplitUrl(std::string_view address);

} // namespace corvane
