/*
 * Keeps cookies and DNS entries in one libcurl share and carries the cookies from run to run in a
 * file. The constructor installs the lock callbacks, names the kinds of shared data and then loads
 * the cookie file; the destructor saves the cookies and then frees the share. Loading and saving
 * each attach a short-lived easy handle to the share, since curl reaches the cookies through such
 * a handle, and detach it when done.
 */
#include "fetch/FetchSession.h"

#include "base/DebugLog.h"
#include "base/PrivateFile.h"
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
    // curl hands this pointer back to Lock and Unlock, so the session must stay at its address;
    // the deleted copy operations see to that.
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    LoadCookies();
}

FetchSession::~FetchSession() {
    // Saving reads the cookies out of the share, so it must come before the cleanup.
    SaveCookies();
    // curl refuses to free a share while an easy handle is still attached to it.
    if (curl_share_cleanup(share_) != CURLSHE_OK) {
        DebugLog("fetch: cookie store still in use at shutdown");
    }
}

void FetchSession::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    // The kind of access asked for is ignored: the mutex also keeps readers apart, which is
    // stricter than curl needs.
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
    // Naming the file does not read it yet. This command does so at once, without a transfer, and
    // the cookies land in the share because the handle is attached to it.
    curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, "RELOAD");
    curl_easy_setopt(handle.get(), CURLOPT_SHARE, nullptr);
}

std::string FetchSession::CookieFileText() const {
    auto handle = CookieHandle(share_);
    if (!handle) {
        throw std::runtime_error("cannot read the cookie store");
    }
    curl_slist* cookies = nullptr;
    const CURLcode result = curl_easy_getinfo(handle.get(), CURLINFO_COOKIELIST, &cookies);
    // The list is curl's own copy for the caller, so it stays valid after the handle is detached.
    curl_easy_setopt(handle.get(), CURLOPT_SHARE, nullptr);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("cannot read the cookie store: ") +
                                 curl_easy_strerror(result));
    }
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const curl_slist* cookie = cookies; cookie != nullptr; cookie = cookie->next) {
        text += cookie->data;
        text += '\n';
    }
    curl_slist_free_all(cookies);
    return text;
}

bool FetchSession::SaveCookies() const {
    if (options_.cookieFile.empty()) {
        return true;
    }
    // Written by this program, not by curl's jar: site logins live in these
    // cookies (owner-only), and curl would follow a link planted under the name.
    try {
        // A std::exception from reading the store or writing the file becomes a debug line and
        // false, so it does not escape from the destructor, which also calls this.
        ReplaceFileContents(options_.cookieFile, CookieFileText());
        return true;
    } catch (const std::exception& error) {
        DebugLog(std::string("fetch: cookies not saved: ") + error.what());
        return false;
    }
}

} // namespace corvane
