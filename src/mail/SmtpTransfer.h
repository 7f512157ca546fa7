#pragma once

#include "mail/SendMail.h"

#include <string>
#include <vector>

// One SMTP exchange on its own libcurl handle.
namespace corvane::mail {

struct TSmtpEnvelope {
    std::string sender;
    std::vector<std::string> recipients;
    std::string content; // the MIME message
};

// With no envelope the exchange ends after the login (a connection test).
TSmtpResult RunSmtpExchange(const TSmtpServer& server, const TSmtpOptions& options,
                            const TSmtpEnvelope* envelope);

} // namespace corvane::mail
