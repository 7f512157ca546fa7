/*
 * Performs a single blocking HTTP request with libcurl and translates the library's callbacks into
 * the InetStatus stages. ProbeUrl sets up a handle of its own for the call and hands the callbacks
 * a ProbeContext, through which they reach the caller's status function and cancel flag. The
 * callbacks run on the calling thread while curl_easy_perform is working, and what they return
 * decides whether the transfer goes on.
 */
#include "fetch/InetProbe.h"

#include "base/DebugLog.h"
#include "fetch/CurlGlobal.h"

#include <curl/curl.h>

#include <memory>
#include <sys/socket.h>

namespace corvane {
namespace {

// Holds references to ProbeUrl's arguments, so it must not outlive that call.
struct ProbeContext {
    const std::function<void(std::uint32_t)>& status;
    const std::atomic<bool>& cancel;
    bool headerSeen = false;
};

// Called for each socket libcurl opens, so a host with several addresses can report
// ConnectingToServer more than once. A failed socket call gives -1, which libcurl takes as
// CURL_SOCKET_BAD.
curl_socket_t OpenSocket(void* context, curlsocktype, curl_sockaddr* address) {
    static_cast<ProbeContext*>(context)->status(InetStatus::ConnectingToServer);
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int BeforeRequest(void* context, char*, char*, int, int) {
    auto* probe = static_cast<ProbeContext*>(context);
    probe->status(InetStatus::ConnectedToServer);
    probe->status(InetStatus::SendingRequest);
    return CURL_PREREQFUNC_OK;
}

std::size_t OnHeader(char*, std::size_t size, std::size_t count, void* context) {
    auto* probe = static_cast<ProbeContext*>(context);
    // libcurl calls this once per header line; only the first one marks the arrival of the
    // response.
    if (!probe->headerSeen) {
        probe->headerSeen = true;
        probe->status(InetStatus::ResponseReceived);
    }
    return size * count;
}

// Must return the full size, as any other count makes libcurl abort the transfer.
std::size_t IgnoreBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A value other than 0 ends the transfer with an error.
    return static_cast<ProbeContext*>(context)->cancel.load() ? 1 : 0;
}

void SetProxy(CURL* handle, const ProbeRequest& request) {
    switch (request.proxyMode) {
    case ProbeProxy::None:
        curl_easy_setopt(handle, CURLOPT_PROXY, ""); // also ignores the environment
        break;
    case ProbeProxy::Given:
        curl_easy_setopt(handle, CURLOPT_PROXY, request.proxy.c_str());
        break;
    // With the option left unset, libcurl looks up the proxy variables itself.
    case ProbeProxy::Environment:
        break;
    }
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

} // namespace

long ProbeUrl(const ProbeRequest& request, const std::function<void(std::uint32_t)>& status,
              const std::atomic<bool>& cancel) {
    InitCurlOnce();
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        DebugLog("connectivity check: cannot create an HTTP client handle");
        return 0;
    }
    status(InetStatus::HandleCreated);
    ProbeContext context{status, cancel};
    CURL* easy = handle.get();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would not work with a probe on a
    // worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    SetProxy(easy, request);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &context);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &BeforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &context);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &IgnoreBody);
    // Progress reports are off by default; without this OnProgress would not run and cancel would
    // go unnoticed.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &context);

    const CURLcode result = curl_easy_perform(easy);
    long code = 0;
    // Read even after a failed transfer: a server that answers 200 and then stalls in the body
    // still yields 200. Without an answer code stays 0.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (result != CURLE_OK) {
        DebugLog("connectivity check: " + request.url + ": " + curl_easy_strerror(result));
    }
    status(InetStatus::RequestComplete);
    return code;
}

} // namespace corvane
