#pragma once

#include "mail/MailAccount.h"
#include "mail/MailMessage.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

// Talking to the mail server over SMTP (libcurl): a connection test and the
// sending of one message. Both block; front ends call them off their GUI thread.
namespace corvane::mail {

struct TSmtpServer {
    std::string host;
    int port = kDefaultSmtpPort;
    bool implicitTls = false; // SMTPS
    std::string user;         // no login when empty
    std::string password;
    bool allowPlain = false;
};

// The server of an account; the SMTPS port means TLS from the first byte.
TSmtpServer SmtpServerFor(const TMailAccount& account);

struct TSmtpOptions {
    bool loopbackExempt = true;   // a server on this machine needs no TLS
    std::filesystem::path caFile; // a further certificate authority to trust
    std::chrono::milliseconds connectTimeout{50000};
    const std::atomic<bool>* cancel = nullptr; // set to end the exchange at once
};

struct TSmtpResult {
    bool ok = false;
    // Why not (GBK): the server's refusal as it said it, else the client's reason.
    std::string error;
};

// Connects, says hello, switches to TLS as the rule demands and logs in (AUTH
// LOGIN when the server offers it), then says goodbye.
TSmtpResult ConnectSmtp(const TSmtpServer& server, const TSmtpOptions& options = {});

// Checks the message (CheckMailMessage), connects as ConnectSmtp does and
// sends it. ok only when the server accepted the message.
TSmtpResult SendMailMessage(const TSmtpServer& server, const TMailMessage& message,
                            const TSmtpOptions& options = {});

} // namespace corvane::mail
