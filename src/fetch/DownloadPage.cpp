/*
 * Turns an address and cookie text into a CurlRequest and hands it to CurlGet; an empty address
 * fails at once, before any request is built, and leaves no debug line.
 */
#include "fetch/CurlTransfer.h"
#include "fetch/DownUrl.h"
#include "fetch/UrlScheme.h"

#include <string>

namespace corvane {

FetchedPage FetchPage(const FetchSession& session, std::string_view address,
                      std::string_view cookie) {
    if (address.empty()) {
        return FetchedPage::Failed();
    }
    CurlRequest request;
    request.url = WithWebScheme(address);
    request.userAgent = session.Options().userAgent;
    request.cookie = HeaderSafe(cookie);
    return CurlGet(session, request);
}

std::string DownloadPage(const FetchSession& session, std::string_view address,
                         std::string_view cookie) {
    return FetchPage(session, address, cookie).body;
}

} // namespace corvane
