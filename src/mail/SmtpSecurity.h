#pragma once

#include <string_view>

// When the connection to the mail server must be encrypted. A password goes
// out only over TLS: STARTTLS is required before AUTH, except to a server on
// this machine or when the user allows sending without encryption.
namespace corvane::mail {

enum class TlsMode {
    Implicit,    // TLS from the first byte (SMTPS)
    Required,    // STARTTLS, and the mail is not sent when the server lacks it
    WhenOffered, // STARTTLS when the server offers it
};

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(std::string_view host);

struct TTlsChoice {
    bool implicitTls = false;   // the account's port is the SMTPS port
    bool sendsPassword = false; // the client logs in
    bool allowPlain = false;    // the user ticked "允许不加密发送"
    bool loopbackExempt = true; // a server on this machine needs no TLS
};

TlsMode ChooseTlsMode(std::string_view host, const TTlsChoice& choice);

} // namespace corvane::mail
