/*
 * Guards the process-wide start of libcurl; if it throws, the flag stays unset and the next call
 * tries again.
 */
#include "fetch/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace corvane {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("cannot initialise the HTTP client library");
        }
    });
}

} // namespace corvane
