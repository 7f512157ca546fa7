/*
 * Checks a mail before it goes out and turns it into one MIME text. CheckMailMessage stops at the
 * first problem it meets; BuildMimeMessage repeats none of those checks, so it should follow a
 * successful check. The builder writes the common headers, then lets TextPart and AttachmentPart
 * supply the content headers and base64 data. The attachment's bytes come from the caller, because
 * the builder reads no file itself.
 */
#include "mail/MailMessage.h"

#include "mail/Base64.h"
#include "mail/HeaderText.h"
#include "mail/MailAddress.h"
#include "mail/MailCharset.h"
#include "mail/MailTexts.h"
#include "templates/GbkCodec.h"

#include <array>
#include <ctime>
#include <random>

namespace corvane::mail {
namespace {

// Draws one random_device value per digit and keeps its low four bits, which index the 16
// characters evenly.
std::string RandomHex(std::size_t digits) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::random_device device;
    std::string text;
    for (std::size_t i = 0; i < digits; ++i) {
        text += kHex[device() & 0x0F];
    }
    return text;
}

// Pads on the left for values 0 to 9, so 7 gives "07"; a negative value would get a stray zero,
// which is why the zone offset's sign is taken off beforehand.
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// English names whatever the process locale, as the date header requires.
std::string DateHeaderValue(std::chrono::system_clock::time_point date) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC, so it is negative west of Greenwich.
    const long offsetMinutes = local.tm_gmtoff / 60;
    // Sign and size are written separately, since dividing a negative offset would put a minus
    // into both halves. An offset of -210 minutes becomes "-", "03" and "30", that is "-0330".
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return std::string(kDays.at(static_cast<std::size_t>(local.tm_wday))) + ", " +
           std::to_string(local.tm_mday) + " " +
           kMonths.at(static_cast<std::size_t>(local.tm_mon)) + " " +
           std::to_string(local.tm_year + 1900) + " " + TwoDigits(local.tm_hour) + ":" +
           TwoDigits(local.tm_min) + ":" + TwoDigits(local.tm_sec) + " " +
           (offsetMinutes < 0 ? "-" : "+") + TwoDigits(static_cast<int>(absolute / 60)) +
           TwoDigits(static_cast<int>(absolute % 60));
}

std::string JoinAddresses(const std::vector<std::string>& addresses) {
    std::string joined;
    for (const std::string& address : addresses) {
        joined += (joined.empty() ? "" : ", ") + HeaderSafeText(address);
    }
    return joined;
}

std::string DomainOf(std::string_view address) {
    const std::size_t at = address.rfind('@');
    return at == std::string_view::npos ? "localhost" : std::string(address.substr(at + 1));
}

// Every line break becomes CRLF, as SMTP requires.
std::string CrlfLines(std::string_view text) {
    std::string out;
    // Leaves room for one added '\r' per 32 bytes. This is only an estimate; the string grows when
    // the text has shorter lines.
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // A CRLF pair is one line break, so its '\n' is skipped. "a\r\nb" stays as it is,
            // while "a\n\nb" becomes two CRLF breaks.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Starts with its own content headers and the blank line that ends them. The same text can
// therefore finish the top-level header block or follow a boundary line. Line breaks are converted
// before the encoding, because base64 hides them from later steps.
std::string TextPart(std::string_view body) {
    return "Content-Type: text/plain; charset=\"" + std::string(MailCharset(body)) +
           "\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(CrlfLines(body));
}

// A quoted-string may not hold '"' or '\' unescaped; those become '_'.
std::string QuotedParameter(std::string_view name, std::string_view value) {
    std::string quoted(value);
    for (char& c : quoted) {
        if (c == '"' || c == '\\') {
            c = '_';
        }
    }
    return std::string(name) + "=\"" + quoted + "\"";
}

std::string AttachmentPart(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = HeaderSafeText(Utf8ToGbk(path.filename().string()));
    std::string typeName;
    std::string dispositionName;
    // A plain ASCII name goes into both parameters as it stands. Other names need two forms: an
    // encoded word in "name", and the extended "filename*" syntax, which takes no quotes.
    if (IsPrintableAscii(name)) {
        typeName = QuotedParameter("name", name);
        dispositionName = QuotedParameter("filename", name);
    } else {
        typeName = QuotedParameter("name", EncodeHeaderText(name));
        dispositionName = "filename*=" + ExtendedParameterValue(name);
    }
    // The CRLF followed by a blank folds a long header onto a second line; without the blank the
    // parameter would read as a new header. The double CRLF ends the part's headers.
    return "Content-Type: application/octet-stream;\r\n " + typeName +
           "\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment;\r\n " +
           dispositionName + "\r\n\r\n" + Base64Lines(bytes);
}

} // namespace

std::optional<TMessageProblem> CheckMailMessage(const TMailMessage& message) {
    if (!IsMailAddress(message.sender)) {
        return TMessageProblem{texts::BadSenderBox(), texts::BadSenderStatus()};
    }
    if (!IsMailAddressList(message.recipients)) {
        return TMessageProblem{texts::BadRecipientsBox(), texts::BadRecipientsStatus()};
    }
    // With the error_code overload a path that cannot be examined yields false instead of an
    // exception, so it is reported as missing. A directory is refused the same way, as it is no
    // regular file.
    std::error_code error;
    if (!message.attachment.empty() &&
        !std::filesystem::is_regular_file(message.attachment, error)) {
        const std::string text = texts::MissingAttachment(Utf8ToGbk(message.attachment.string()));
        return TMessageProblem{text, text};
    }
    return std::nullopt;
}

std::string BuildMimeMessage(const TMailMessage& message, const std::string& attachmentBytes,
                             std::chrono::system_clock::time_point date) {
    std::string mime = "From: " + HeaderSafeText(message.sender) + "\r\n" +
                       "To: " + JoinAddresses(SplitMailAddresses(message.recipients)) + "\r\n" +
                       "Subject: " + EncodeHeaderText(message.subject) + "\r\n" +
                       "Date: " + DateHeaderValue(date) + "\r\n" + "Message-ID: <" + RandomHex(24) +
                       "@" + DomainOf(message.sender) + ">\r\n" +
                       "MIME-Version: 1.0\r\n"
                       "X-Priority: 2 (High)\r\n"
                       "Importance: high\r\n";
    // The header block is still open here, and TextPart continues it with its content headers.
    if (message.attachment.empty()) {
        return mime + TextPart(message.body);
    }
    // The boundary must not occur inside a part's data. Base64 has no '_' in its alphabet, and the
    // random digits set one message's boundary apart from another's.
    const std::string boundary = "=_corvane_" + RandomHex(32);
    mime += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    mime += "This is a multi-part message in MIME format.\r\n";
    mime += "--" + boundary + "\r\n" + TextPart(message.body);
    mime += "--" + boundary + "\r\n" + AttachmentPart(message.attachment, attachmentBytes);
    // The two dashes after the boundary mark the end of the last part; without them the multipart
    // body is unfinished.
    mime += "--" + boundary + "--\r\n";
    return mime;
}

} // namespace corvane::mail
