#pragma once

#include "fetch/FetchSession.h"
#include "fetch/FetchedPage.h"

#include <string>
#include <vector>

namespace corvane {

// One GET through libcurl on the calling thread's own handle.
struct CurlRequest {
    std::string url;
    std::string userAgent;
    std::string cookie;               // sent as a Cookie header when not empty
    std::vector<std::string> headers; // extra header lines, "Name: value"
};

// The response body bytes and status. A failure before any body byte arrived
// is a failed page; a time-out in the middle keeps the bytes read so far; a
// body over the session's page-size limit, or a cancel, fails the page. Every
// failure goes to the debug log. Throws std::runtime_error only when no
// handle can be created.
FetchedPage CurlGet(const FetchSession& session, const CurlRequest& request);

} // namespace corvane
