#pragma once

#include "fetch/FetchSession.h"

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

// The response body bytes whatever the status. A failure before any body
// byte arrived gives the empty text; one in the middle gives the bytes read so
// far. Either way it goes to the debug log. Throws std::runtime_error only
// when no handle can be created.
std::string CurlGet(const FetchSession& session, const CurlRequest& request);

} // namespace corvane
