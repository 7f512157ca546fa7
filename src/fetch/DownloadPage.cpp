#include "fetch/CurlTransfer.h"
#include "fetch/DownUrl.h"
#include "fetch/UrlScheme.h"

#include <string>

namespace corvane {

std::string DownloadPage(const FetchSession& session, std::string_view address,
                         std::string_view cookie) {
    if (address.empty()) {
        return {};
    }
    CurlRequest request;
    request.url = WithWebScheme(address);
    request.userAgent = session.Options().userAgent;
    request.cookie = HeaderSafe(cookie);
    return CurlGet(session, request);
}

} // namespace corvane
