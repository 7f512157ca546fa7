/*
 * Prepares a mail for the SMTP exchange and starts it. SendMailMessage checks the message, loads
 * the attachment and builds the MIME text before any connection is made, so local problems surface
 * without contacting the server. ConnectSmtp uses the same exchange without a mail.
 */
#include "mail/SendMail.h"

#include "mail/MailAddress.h"
#include "mail/MailTexts.h"
#include "mail/SmtpTransfer.h"
#include "templates/GbkCodec.h"

#include <fstream>

namespace corvane::mail {
namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    // Covers both a failed size query and a failed open; size must not be used before this test.
    if (error || !in) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than measured means a read error or a file that shrank meanwhile, and a
    // truncated attachment is not sent.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

TSmtpServer SmtpServerFor(const TMailAccount& account) {
    return {account.host, account.port,     account.port == kSmtpsPort,
            account.user, account.password, account.allowPlain};
}

TSmtpResult ConnectSmtp(const TSmtpServer& server, const TSmtpOptions& options) {
    // A null envelope tells the exchange to connect and log in without sending.
    return RunSmtpExchange(server, options, nullptr);
}

TSmtpResult SendMailMessage(const TSmtpServer& server, const TMailMessage& message,
                            const TSmtpOptions& options) {
    if (const auto problem = CheckMailMessage(message)) {
        return {false, problem->statusText};
    }
    std::string attachment;
    if (!message.attachment.empty()) {
        auto bytes = ReadWholeFile(message.attachment);
        if (!bytes) {
            return {false, texts::AttachmentUnreadable() + Utf8ToGbk(message.attachment.string())};
        }
        attachment = std::move(*bytes);
    }
    // The envelope carries bare addresses separately from the headers, because SMTP delivers by
    // the envelope and not by the "To" line.
    const TSmtpEnvelope envelope{
        message.sender, SplitMailAddresses(message.recipients),
        BuildMimeMessage(message, attachment, std::chrono::system_clock::now())};
    return RunSmtpExchange(server, options, &envelope);
}

} // namespace corvane::mail
