#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// One mail as the send window and corvane-cli hand it to the core.
namespace corvane::mail {

struct TMailMessage {
    std::string sender;               // one address
    std::string recipients;           // comma-separated addresses
    std::string subject;              // GBK
    std::string body;                 // GBK
    std::filesystem::path attachment; // empty for none
};

// Why a message cannot go out, with the texts the send window shows (GBK):
// a message box and a shorter status-bar text.
struct TMessageProblem {
    std::string boxText;
    std::string statusText;
};

// The send window's checks, in its order: the sender, every recipient, an
// attachment that does not exist.
std::optional<TMessageProblem> CheckMailMessage(const TMailMessage& message);

// The whole message in MIME form, lines ended by CRLF: gb2312 text (gbk when
// GB2312 lacks a character, see MailCharset), subject as encoded words, high
// priority, the body and at most one attachment in base64.
// `attachmentBytes` is the content of message.attachment when there is one.
std::string BuildMimeMessage(const TMailMessage& message, const std::string& attachmentBytes,
                             std::chrono::system_clock::time_point date);

} // namespace corvane::mail
