/*
 * Builds a window's download session from its context and wraps such a session in the two calls of
 * a PageFetch.
 */
#include "engines/ui/AuthoringContext.h"

#include "collect/FetchSettings.h"
#include "fetch/DownUrl.h"
#include "store/DataStore.h"

namespace corvane::engines::ui {

std::unique_ptr<FetchSession> MakeFetchSession(const AuthoringContext& context) {
    return std::make_unique<FetchSession>(
        collect::FetchOptionsFrom(context.settings, context.store.Folder()));
}

// Both lambdas hold the session by reference, so it must outlive the returned PageFetch.
PageFetch FetchThrough(const FetchSession& session) {
    return {[&session](const std::string& address) { return DownloadPage(session, address); },
            [&session](const std::string& address) {
                return DownloadPageSocket(session, address, true);
            }};
}

} // namespace corvane::engines::ui
