#pragma once

#include "fetch/FetchOptions.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string>

namespace corvane {

// What all downloads of one program run share: the options and one cookie
// store used by every worker thread. Cookies are loaded from
// options.cookieFile when it exists and saved there by SaveCookies() and on
// destruction. Create it on the main thread before any download starts and
// destroy it after the last one has ended.
class FetchSession {
public:
    explicit FetchSession(FetchOptions options);
    ~FetchSession();
    FetchSession(const FetchSession&) = delete;
    FetchSession& operator=(const FetchSession&) = delete;

    const FetchOptions& Options() const { return options_; }
    // The curl share holding the cookies (and DNS cache) of all threads.
    CURLSH* Share() const { return share_; }
    // Writes the cookie store to options.cookieFile; false (and a debug line) on failure.
    bool SaveCookies() const;

    // Ends every download under way (and any later one) at once with an empty
    // page, so a stopped run need not wait for slow sites.
    void Cancel() noexcept { cancelled_ = true; }
    const std::atomic<bool>& Cancelled() const noexcept { return cancelled_; }

private:
    void LoadCookies() const;
    // The cookie store in the Netscape cookie-file format curl reads back.
    std::string CookieFileText() const;
    static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
    static void Unlock(CURL* handle, curl_lock_data data, void* self);

    FetchOptions options_;
    CURLSH* share_ = nullptr;
    // One lock per kind of shared data, used by curl's lock callbacks.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
    std::atomic<bool> cancelled_{false};
};

} // namespace corvane
