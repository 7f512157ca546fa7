/*
 * Builds the debug lines of the downloads; the size limit is shown in whole KB, so 10485760 bytes
 * reads as 10240 KB.
 */
#include "fetch/FetchLog.h"

#include "base/DebugLog.h"

namespace corvane {

void LogFetch(std::string_view address, std::string_view what) {
    DebugLog("fetch: " + std::string(address) + ": " + std::string(what));
}

std::string PageTooLargeText(std::size_t limitBytes) {
    return "page larger than " + std::to_string(limitBytes / 1024) + " KB (MaxPageKB), not kept";
}

} // namespace corvane
