#pragma once

#include "fetch/FetchOptions.h"
#include "fetch/FetchSession.h"
#include "fetch/FetchedPage.h"

#include <string>
#include <string_view>

// Page downloads: address in, response body bytes out, no character conversion.
namespace corvane {

// GET through libcurl: redirects followed, the session's shared cookie store,
// gzip accepted, the proxy of the options or else of the environment, the
// session's time-out over the whole transfer and its page-size limit. An
// address that does not start with "http://" or "https://" (any letter case)
// is fetched as "http://" + address. The cookie text, when given, is sent as a
// Cookie header. Every failure also goes to the debug log. Throws
// std::runtime_error only when no HTTP client handle can be created.
FetchedPage FetchPage(const FetchSession& session, std::string_view address,
                      std::string_view cookie = {});

// GET over a plain TCP connection with the fixed request text of the
// Referer-enabled engines; with withReferer the Referer is the address's
// directory. Honours the port of the address, asks the server to close the
// connection, decodes chunked bodies and keeps the body only; the time-out
// and the page-size limit apply as in FetchPage. "https://" addresses go
// through libcurl with the same request headers. Throws std::runtime_error
// only when no socket can be created.
FetchedPage FetchPageSocket(const FetchSession& session, std::string_view address,
                            bool withReferer);

// The body of FetchPage whatever the HTTP status: an error page is returned
// like any other; a failed download gives the empty text.
std::string DownloadPage(const FetchSession& session, std::string_view address,
                         std::string_view cookie = {});

// The body of FetchPageSocket, in the same way.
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
