#pragma once

#include "store/Database.h"

#include <optional>
#include <string>
#include <string_view>

// The account mails go out with: the built-in account or the user's own.
// Both live in the settings; the own account's password never does (it is
// kept in the system keyring by the front ends). Texts are GBK.
namespace corvane::mail {

inline constexpr std::string_view kMailTypeKey = "yhSMailType"; // "0" built-in, else own
inline constexpr std::string_view kMailUserKey = "yhSMailUser"; // login, also the sender
inline constexpr std::string_view kMailHostKey = "yhSMailHost";
inline constexpr std::string_view kMailPortKey = "yhSMailPort";
inline constexpr std::string_view kMailPlainKey =
    "yhSMailPlain"; // "1": a password may go unencrypted
inline constexpr std::string_view kBuiltInHostKey = "xtSMailHost";
inline constexpr std::string_view kBuiltInUserKey = "xtSMailUser";
inline constexpr std::string_view kBuiltInPassKey = "xtSMailPass";
inline constexpr std::string_view kBuiltInFromKey = "xtSMailFrom";
inline constexpr std::string_view kBuiltInPortKey = "xtSMailPort";

inline constexpr int kDefaultSmtpPort = 25;
inline constexpr int kSmtpsPort = 465;

// What the mail settings window edits.
struct TAccountSettings {
    bool ownAccount = false;
    std::string user;
    std::string host;
    int port = kDefaultSmtpPort;
    bool allowPlain = false;
};

TAccountSettings ReadAccountSettings(store::Database& cominfo);
// False when a setting could not be written (logged).
bool WriteAccountSettings(store::Database& cominfo, const TAccountSettings& settings);

// The account a send uses.
struct TMailAccount {
    bool ownAccount = false;
    std::string host;
    int port = kDefaultSmtpPort;
    std::string user;
    std::string sender;
    // The built-in account's from its setting; for the own account empty, to be
    // filled by the front end from the keyring or by asking.
    std::string password;
    bool allowPlain = false;
};

// The account yhSMailType chooses; the built-in one; the own one as the
// settings window shows it (before it is written).
TMailAccount ActiveMailAccount(store::Database& cominfo);
TMailAccount BuiltInMailAccount(store::Database& cominfo);
TMailAccount OwnMailAccount(const TAccountSettings& settings);

// The sender address the send window shows.
std::string SenderAddress(store::Database& cominfo);

// Why the account cannot be used yet (no server configured), or nullopt.
std::optional<std::string> AccountProblem(const TMailAccount& account);

// True when a send logs in with a password the front end must supply.
bool NeedsOwnPassword(const TMailAccount& account);

// Where the own account's password is kept in the system keyring: the service
// and the key (UTF-8), one entry per login and server.
inline constexpr std::string_view kKeyringService = "Corvane";
std::string KeyringKey(std::string_view gbkUser, std::string_view gbkHost);

} // namespace corvane::mail
