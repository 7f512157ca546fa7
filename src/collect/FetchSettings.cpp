/*
 * Copies the time-out, page limit and proxy values into fetch options and adds the cookie file of
 * the data folder.
 */
#include "collect/FetchSettings.h"

#include "store/Settings.h"

namespace corvane::collect {

FetchOptions FetchOptionsFrom(const store::Settings& settings,
                              const std::filesystem::path& dataFolder) {
    FetchOptions options;
    options.timeoutSeconds = settings.searchTimeOut;
    // Kilobytes to bytes, multiplied as size_t: 512 gives 524288.
    options.maxPageBytes = static_cast<std::size_t>(settings.maxPageKB) * 1024;
    options.proxyEnabled = settings.pory;
    options.proxyAddress = settings.poryAddress;
    options.proxyPort = settings.poryPort;
    options.cookieFile = CookieFileIn(dataFolder);
    return options;
}

} // namespace corvane::collect
