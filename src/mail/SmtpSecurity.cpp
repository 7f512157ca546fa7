/*
 * Decides how strongly a mail connection must be encrypted, from the account's choices and whether
 * the host is this machine.
 */
#include "mail/SmtpSecurity.h"

#include <arpa/inet.h>

#include <string>

namespace corvane::mail {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") {
        return true;
    }
    in_addr address{};
    // Only dotted IPv4 text parses here; a host name is not resolved and counts as remote.
    if (inet_pton(AF_INET, std::string(host).c_str(), &address) != 1) {
        return false;
    }
    return (ntohl(address.s_addr) >> 24) == 127;
}

TlsMode ChooseTlsMode(std::string_view host, const TTlsChoice& choice) {
    if (choice.implicitTls) {
        return TlsMode::Implicit;
    }
    const bool plainAllowed = choice.allowPlain || (choice.loopbackExempt && IsLoopbackHost(host));
    return choice.sendsPassword && !plainAllowed ? TlsMode::Required : TlsMode::WhenOffered;
}

} // namespace corvane::mail
