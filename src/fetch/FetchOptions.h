#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvane {

inline constexpr std::size_t kDefaultMaxPageBytes = std::size_t{10240} * 1024;

// How pages are fetched. The host fills this from its settings; the fetch
// layer never reads settings itself.
struct FetchOptions {
    // Whole-transfer time-out in seconds (the SearchTimeOut setting); 0 means none.
    long timeoutSeconds = 30;
    // Largest page body kept, counted after decompression and chunk decoding
    // (the MaxPageKB setting); a larger page is a failed download.
    std::size_t maxPageBytes = kDefaultMaxPageBytes;
    // The program's own proxy (Pory, PoryAddress, PoryPort). When it is off,
    // the http_proxy / https_proxy / no_proxy environment applies.
    bool proxyEnabled = false;
    std::string proxyAddress;
    std::string proxyPort;
    // Where the shared cookie store is loaded from and saved to; empty keeps
    // cookies in memory only.
    std::filesystem::path cookieFile;
    std::string userAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";
};

// Where a data folder keeps the cookie store (libcurl's cookie file format).
inline std::filesystem::path CookieFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "cookies.txt";
}

} // namespace corvane
