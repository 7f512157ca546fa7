#include "fetch/FetchSession.h"

#include "base/DebugLog.h"
#include "fetch/CurlGlobal.h"

#include <memory>
#include <stdexcept>

namespace corvane {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// A short-lived handle attached to the share, for loading and saving cookies.
std::unique_ptr<CURL, EasyDeleter> CookieHandle(CURLSH* share) {
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (handle) {
        curl_easy_setopt(handle.get(), CURLOPT_SHARE, share);
    }
    return handle;
}

} // namespace

FetchSession::FetchSession(FetchOptions options) : options_(std::move(options)) {
    InitCurlOnce();
    share_ = curl_share_init();
    if (share_ == nullptr) {
        throw std::runtime_error("cannot create the shared cookie store");
    }
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &FetchSession::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &FetchSession::Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    LoadCookies();
}

FetchSession::~FetchSession() {
    SaveCookies();
    if (curl_share_cleanup(share_) != CURLSHE_OK) {
        DebugLog("fetch: cookie store still in use at shutdown");
    }
}

void FetchSession::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<FetchSession*>(self)->locks_.at(data).lock();
}

void FetchSession::Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<FetchSession*>(self)->locks_.at(data).unlock();
}

void FetchSession::LoadCookies() const {
    if (options_.cookieFile.empty() || !std::filesystem::exists(options_.cookieFile)) {
        return;
    }
    auto handle = CookieHandle(share_);
    if (!handle) {
        DebugLog("fetch: cannot load cookies from " + options_.cookieFile.string());
        return;
    }
    curl_easy_setopt(handle.get(), CURLOPT_COOKIEFILE, options_.cookieFile.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, "RELOAD");
    curl_easy_setopt(handle.get(), CURLOPT_SHARE, nullptr);
}

bool FetchSession::SaveCookies() const {
    if (options_.cookieFile.empty()) {
        return true;
    }
    auto handle = CookieHandle(share_);
    if (!handle ||
        curl_easy_setopt(handle.get(), CURLOPT_COOKIEJAR, options_.cookieFile.c_str()) !=
            CURLE_OK ||
        curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, "FLUSH") != CURLE_OK) {
        DebugLog("fetch: cannot save cookies to " + options_.cookieFile.string());
        return false;
    }
    // Detach first so the handle's own clean-up does not write the jar a second time.
    curl_easy_setopt(handle.get(), CURLOPT_COOKIEJAR, nullptr);
    curl_easy_setopt(handle.get(), CURLOPT_SHARE, nullptr);
    // Site logins live in these cookies: only the user may read them.
    std::error_code error;
    std::filesystem::permissions(
        options_.cookieFile,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    if (error) {
        DebugLog("fetch: cookies not saved to " + options_.cookieFile.string() + ": " +
                 error.message());
        return false;
    }
    return true;
}

} // namespace corvane
