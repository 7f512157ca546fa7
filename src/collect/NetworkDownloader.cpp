/*
 * Builds a Downloader from two lambdas that forward to FetchPage and FetchPageSocket; both capture
 * the session by reference and keep no copy of it.
 */
#include "collect/NetworkDownloader.h"

#include "fetch/DownUrl.h"

namespace corvane::collect {

Downloader NetworkDownloader(const FetchSession& session) {
    return {
        [&session](const std::string& url, const std::string& cookie) {
            return FetchPage(session, url, cookie);
        },
        [&session](const std::string& url, bool withReferer) {
            return FetchPageSocket(session, url, withReferer);
        },
    };
}

} // namespace corvane::collect
