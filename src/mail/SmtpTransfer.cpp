/*
 * Runs one SMTP exchange through libcurl, either a connection test or the sending of a mail.
 * RunSmtpExchange checks the host, builds the URL, sets the options and then blocks in
 * curl_easy_perform. During that call libcurl calls back into this code: ReadUpload hands out the
 * message, OnDebug collects server replies in a ReplyLog, and AbortWhenCancelled watches the
 * cancel flag. On failure ErrorText picks the reason to show from what these left behind.
 */
#include "mail/SmtpTransfer.h"

#include "base/DebugLog.h"
#include "fetch/CurlGlobal.h"
#include "mail/MailTexts.h"
#include "mail/SmtpSecurity.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>

namespace corvane::mail {
namespace {

struct HandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Handle = std::unique_ptr<CURL, HandleDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// The server's replies as they arrive; the last refusal (4xx/5xx) is its
// reason for a failed exchange. Only incoming lines are looked at: outgoing
// ones carry the login.
class ReplyLog {
public:
    // Splits a chunk at its line feeds; a rest without one is handled as a line of its own.
    void Add(std::string_view data) {
        std::size_t start = 0;
        while (start < data.size()) {
            std::size_t end = data.find('\n', start);
            end = end == std::string_view::npos ? data.size() : end;
            AddLine(data.substr(start, end - start));
            start = end + 1;
        }
    }
    const std::string& LastRefusal() const { return lastRefusal_; }

private:
    void AddLine(std::string_view line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        // A reply line starts with a three-digit code, so anything shorter is dropped.
        if (line.size() < 3) {
            return;
        }
        current_ += (current_.empty() ? "" : " ") + std::string(line);
        // A dash after the code announces more lines of the same reply. "550-No such" and "550
        // user" are gathered as "550-No such 550 user" and judged at the second line.
        const bool last = line.size() == 3 || line[3] != '-';
        if (!last) {
            return;
        }
        // The first digit gives the class: 4 is a temporary refusal, 5 a permanent one. A later
        // refusal overwrites an earlier one, while a success reply leaves it in place.
        if (line[0] == '4' || line[0] == '5') {
            lastRefusal_ = current_;
        }
        current_.clear();
    }

    std::string current_;
    std::string lastRefusal_;
};

int OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* log) {
    if (type == CURLINFO_HEADER_IN) {
        static_cast<ReplyLog*>(log)->Add(std::string_view(data, size));
    }
    return 0;
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. The flag is atomic because
// another thread may set it while the exchange blocks; a null pointer means it cannot be
// cancelled.
int AbortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag != nullptr && flag->load() ? 1 : 0;
}

// Holds a view, not a copy, so the message text must stay alive and unchanged while libcurl reads
// it.
struct Upload {
    std::string_view content;
    std::size_t sent = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    // Never more than the buffer holds or the content has left. With 20000 bytes and a 16384-byte
    // buffer the calls return 16384, 3616 and then 0, which libcurl takes as the end.
    const std::size_t chunk = std::min(size * count, upload->content.size() - upload->sent);
    std::copy_n(upload->content.data() + upload->sent, chunk, buffer);
    upload->sent += chunk;
    return chunk;
}

// The host goes into a URL: letters, digits, dots, dashes and an IPv6
// literal's colons only, so nothing in it can change the address.
bool IsPlainHost(std::string_view host) {
    return !host.empty() && std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == ':';
    });
}

// The name this machine gives in EHLO.
std::string HelloName() {
    std::array<char, 256> name{};
    // The last byte is held back and stays zero, because gethostname need not terminate a name it
    // cuts short. The name also goes into the URL, so it must pass the same character test as the
    // host.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0' ||
        !IsPlainHost(name.data())) {
        return "localhost";
    }
    return name.data();
}

std::string ServerUrl(const TSmtpServer& server) {
    const bool ipv6 = server.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + server.host + "]" : server.host;
    return (server.implicitTls ? "smtps://" : "smtp://") + host + ":" +
           std::to_string(server.port) + "/" + HelloName();
}

Slist AddressList(const std::vector<std::string>& addresses) {
    Slist list;
    for (const std::string& address : addresses) {
        // On failure curl_slist_append returns null and leaves the old list alone, so the smart
        // pointer still frees it.
        curl_slist* grown = curl_slist_append(list.get(), ("<" + address + ">").c_str());
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        // The returned head stands for the whole list, usually the same pointer as before.
        // Ownership is let go first, since reset alone would free the list just extended.
        list.release();
        list.reset(grown);
    }
    return list;
}

// A login counts as planned when a user name is set. Implicit and Required both map to
// CURLUSESSL_ALL, which fails the exchange rather than go on without TLS; CURLUSESSL_TRY goes on
// in plain text if need be.
long UseSslOption(const TSmtpServer& server, const TSmtpOptions& options) {
    const TTlsChoice choice{server.implicitTls, !server.user.empty(), server.allowPlain,
                            options.loopbackExempt};
    return ChooseTlsMode(server.host, choice) == TlsMode::WhenOffered ? CURLUSESSL_TRY
                                                                      : CURLUSESSL_ALL;
}

void SetServerOptions(CURL* handle, const TSmtpServer& server, const TSmtpOptions& options,
                      const std::string& url) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for timeouts, which would disturb a program that calls this
    // on a worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_USE_SSL, UseSslOption(server, options));
    if (!options.caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.caFile.c_str());
    }
    if (!server.user.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password.c_str());
        curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    // libcurl calls the progress function only when progress is switched on, so cancelling depends
    // on this line.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    // The option takes a plain void pointer, hence the cast; the callback only reads the flag.
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.cancel));
}

// The order matters: a failed switch to TLS gets its own advice, then the server's words win over
// the client's. The generic text for the code is the last resort, when libcurl left the error
// buffer empty.
std::string ErrorText(CURLcode code, const ReplyLog& replies, const char* clientReason) {
    if (code == CURLE_USE_SSL_FAILED) {
        return texts::StartTlsMissing();
    }
    if (!replies.LastRefusal().empty()) {
        return replies.LastRefusal();
    }
    return clientReason[0] != '\0' ? clientReason : curl_easy_strerror(code);
}

} // namespace

TSmtpResult RunSmtpExchange(const TSmtpServer& server, const TSmtpOptions& options,
                            const TSmtpEnvelope* envelope) {
    // Must come before ServerUrl, which puts the host into the URL unescaped.
    if (!IsPlainHost(server.host)) {
        return {false, texts::BadServerAddress()};
    }
    InitCurlOnce();
    const Handle handle(curl_easy_init());
    if (!handle) {
        return {false, "cannot create an SMTP client handle"};
    }
    const std::string url = ServerUrl(server);
    SetServerOptions(handle.get(), server, options, url);
    ReplyLog replies;
    // The debug callback runs only in verbose mode; with the callback set, the trace goes there
    // and not to stderr.
    curl_easy_setopt(handle.get(), CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(handle.get(), CURLOPT_DEBUGDATA, &replies);
    std::array<char, CURL_ERROR_SIZE> clientReason{};
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, clientReason.data());

    // Declared ahead of the branch because libcurl keeps pointers to the list and the upload state
    // and uses them during curl_easy_perform.
    Slist recipients;
    const std::string sender = envelope != nullptr ? "<" + envelope->sender + ">" : "";
    Upload upload;
    if (envelope == nullptr) {
        // For SMTP this makes curl_easy_perform finish after the connection and login, with no
        // mail transaction.
        curl_easy_setopt(handle.get(), CURLOPT_CONNECT_ONLY, 1L);
    } else {
        recipients = AddressList(envelope->recipients);
        upload.content = envelope->content;
        curl_easy_setopt(handle.get(), CURLOPT_MAIL_FROM, sender.c_str());
        curl_easy_setopt(handle.get(), CURLOPT_MAIL_RCPT, recipients.get());
        curl_easy_setopt(handle.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_READFUNCTION, &ReadUpload);
        curl_easy_setopt(handle.get(), CURLOPT_READDATA, &upload);
        // Gives the size in advance, so libcurl can announce it to a server that supports the SIZE
        // extension.
        curl_easy_setopt(handle.get(), CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(envelope->content.size()));
    }
    const CURLcode code = curl_easy_perform(handle.get());
    if (code == CURLE_OK) {
        return {true, {}};
    }
    // Cancelling is checked first, so a refusal seen earlier in the exchange does not hide that
    // the user stopped it.
    TSmtpResult result{false, code == CURLE_ABORTED_BY_CALLBACK
                                  ? texts::Cancelled()
                                  : ErrorText(code, replies, clientReason.data())};
    DebugLog("mail: " + server.host + ":" + std::to_string(server.port) + ": " + result.error);
    return result;
}

} // namespace corvane::mail
