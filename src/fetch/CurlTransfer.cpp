#include "fetch/CurlTransfer.h"

#include "fetch/FetchLog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace corvane {
namespace {

// Each worker thread keeps one handle for its whole life, so connections to a
// site stay open between pages.
class ThreadHandle {
public:
    ThreadHandle() : handle_(curl_easy_init()) {}
    ~ThreadHandle() {
        if (handle_ != nullptr) {
            curl_easy_cleanup(handle_);
        }
    }
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;
    CURL* Get() const { return handle_; }

private:
    CURL* handle_;
};

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Where the body goes. curl hands over decompressed bytes, so the limit
// holds whatever a small compressed answer inflates to.
struct BodySink {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& sink = *static_cast<BodySink*>(target);
    const std::size_t bytes = size * count;
    if (bytes > sink.limit - std::min(sink.limit, sink.body.size())) {
        sink.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    sink.body.append(data, bytes);
    return bytes;
}

int AbortWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

HeaderList MakeHeaderList(const std::vector<std::string>& lines) {
    HeaderList list;
    for (const auto& line : lines) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown == nullptr) {
            throw std::runtime_error("out of memory for request headers");
        }
        list.release();
        list.reset(grown);
    }
    return list;
}

std::string ProxyText(const FetchOptions& options) {
    if (options.proxyPort.empty()) {
        return options.proxyAddress;
    }
    return options.proxyAddress + ":" + options.proxyPort;
}

void SetOptions(CURL* handle, const FetchSession& session, const CurlRequest& request,
                curl_slist* headers, BodySink* body) {
    const FetchOptions& options = session.Options();
    curl_easy_setopt(handle, CURLOPT_SHARE, session.Share());
    // Turns the cookie engine on; the cookies themselves live in the share.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Addresses come from outside pages: only web protocols, also after redirects.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(handle, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, options.timeoutSeconds);
    if (!request.cookie.empty()) {
        curl_easy_setopt(handle, CURLOPT_COOKIE, request.cookie.c_str());
    }
    if (headers != nullptr) {
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }
    if (options.proxyEnabled && !options.proxyAddress.empty()) {
        curl_easy_setopt(handle, CURLOPT_PROXY, ProxyText(options).c_str());
    }
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA,
                     const_cast<std::atomic<bool>*>(&session.Cancelled()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
}

} // namespace

FetchedPage CurlGet(const FetchSession& session, const CurlRequest& request) {
    thread_local ThreadHandle threadHandle;
    FetchedPage page;
    if (session.Cancelled()) {
        page.failed = true;
        return page;
    }
    CURL* handle = threadHandle.Get();
    if (handle == nullptr) {
        throw std::runtime_error("cannot create an HTTP client handle");
    }
    const HeaderList headers = MakeHeaderList(request.headers);
    BodySink sink;
    sink.limit = session.Options().maxPageBytes;
    // Reset keeps the handle's open connections; every option is set afresh.
    curl_easy_reset(handle);
    SetOptions(handle, session, request, headers.get(), &sink);
    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // The cookie file list is dropped while the share is still attached, which
    // keeps the shared cookies; then the share is detached so the session can
    // be destroyed while this thread lives on.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_setopt(handle, CURLOPT_SHARE, nullptr);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    page.status = static_cast<int>(status);
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        LogFetch(request.url, "cancelled");
        page.failed = true;
    } else if (sink.tooLarge) {
        LogFetch(request.url, PageTooLargeText(sink.limit));
        page.failed = true;
    } else if (result != CURLE_OK) {
        LogFetch(request.url, std::string(curl_easy_strerror(result)) +
                                  (sink.body.empty() ? "" : " (partial page kept)"));
        page.failed = sink.body.empty();
    }
    if (!page.failed) {
        page.body = std::move(sink.body);
    }
    return page;
}

} // namespace corvane
