#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// How the loopback SMTP server behaves.
struct SmtpServerConfig {
    std::string auth;                // "USER:PASSWORD" it accepts; AUTH is then required
    bool starttls = false;           // offers STARTTLS with a certificate made for the test
    bool implicitTls = false;        // TLS from the first byte (SMTPS)
    std::vector<std::string> refuse; // recipients it refuses with 550
    std::string drop;                // "greeting" or "data": closes the connection there
};

// One message the server accepted, as Python's own mail parser reads it.
struct ReceivedMail {
    std::string raw;
    std::string subject; // UTF-8
    std::string body;    // UTF-8, decoded from the message's character set
    std::string headers; // "Name: value" lines
    std::string attachmentName;
    std::string attachment;
    std::vector<std::string> envelope; // sender, then the recipients
};

// A real SMTP server (Debian's python3-aiosmtpd) on 127.0.0.1 and a free
// port, in its own process for the lifetime of the object.
class LocalSmtpServer {
public:
    explicit LocalSmtpServer(SmtpServerConfig config = {});
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int Port() const { return port_; }
    // The self-signed certificate of a TLS server, to be trusted by the client.
    std::filesystem::path Certificate() const { return dir_ / "cert.pem"; }
    // "AUTH <mechanism> <login> tls=<0|1>", "MAIL <address>", "RCPT <address>".
    std::vector<std::string> Events() const;
    int ReceivedCount() const;
    // The n-th accepted message, counting from 1.
    std::optional<ReceivedMail> Received(int n) const;

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace corvane::test
