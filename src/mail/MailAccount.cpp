/*
 * Builds the account for a send from the settings store. ActiveMailAccount reads the stored choice
 * on each call and goes on to OwnMailAccount or BuiltInMailAccount, so a changed setting counts
 * from the next call. The remaining functions judge a finished account or name its keyring entry.
 */
#include "mail/MailAccount.h"

#include "mail/MailTexts.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"

namespace corvane::mail {
namespace {

int ReadPort(store::Database& cominfo, std::string_view key) {
    const int port =
        store::ParseIntegerSetting(store::ReadSettingOrDefault(cominfo, key), kDefaultSmtpPort);
    // A number outside the port range falls back to 25, so a stored 70000 reads as 25.
    return port >= 1 && port <= 65535 ? port : kDefaultSmtpPort;
}

bool ReadFlag(store::Database& cominfo, std::string_view key) {
    return store::ReadSettingOrDefault(cominfo, key) == "1";
}

} // namespace

TAccountSettings ReadAccountSettings(store::Database& cominfo) {
    TAccountSettings settings;
    // Any value but "0" selects the user's own account.
    settings.ownAccount = store::ReadSettingOrDefault(cominfo, kMailTypeKey) != "0";
    settings.user = store::ReadSettingOrDefault(cominfo, kMailUserKey);
    settings.host = store::ReadSettingOrDefault(cominfo, kMailHostKey);
    settings.port = ReadPort(cominfo, kMailPortKey);
    settings.allowPlain = ReadFlag(cominfo, kMailPlainKey);
    return settings;
}

bool WriteAccountSettings(store::Database& cominfo, const TAccountSettings& settings) {
    bool written = store::WriteSetting(cominfo, kMailUserKey, settings.user);
    // The write stands before "&& written" so that it is still made after an earlier one failed.
    // Settings already written are not taken back.
    written = store::WriteSetting(cominfo, kMailHostKey, settings.host) && written;
    written =
        store::WriteSetting(cominfo, kMailTypeKey, settings.ownAccount ? "1" : "0") && written;
    written = store::WriteSetting(cominfo, kMailPortKey, std::to_string(settings.port)) && written;
    written =
        store::WriteSetting(cominfo, kMailPlainKey, settings.allowPlain ? "1" : "0") && written;
    return written;
}

TMailAccount ActiveMailAccount(store::Database& cominfo) {
    const TAccountSettings settings = ReadAccountSettings(cominfo);
    return settings.ownAccount ? OwnMailAccount(settings) : BuiltInMailAccount(cominfo);
}

TMailAccount BuiltInMailAccount(store::Database& cominfo) {
    TMailAccount account;
    account.host = store::ReadSettingOrDefault(cominfo, kBuiltInHostKey);
    account.port = ReadPort(cominfo, kBuiltInPortKey);
    account.user = store::ReadSettingOrDefault(cominfo, kBuiltInUserKey);
    account.password = store::ReadSettingOrDefault(cominfo, kBuiltInPassKey);
    account.sender = store::ReadSettingOrDefault(cominfo, kBuiltInFromKey);
    // The same yhSMailPlain setting applies to both kinds of account.
    account.allowPlain = ReadFlag(cominfo, kMailPlainKey);
    return account;
}

// Works on the passed settings alone, so values not yet stored can be used. The password stays
// empty, and the login doubles as the sender.
TMailAccount OwnMailAccount(const TAccountSettings& settings) {
    TMailAccount account;
    account.ownAccount = true;
    account.host = settings.host;
    account.port = settings.port;
    account.user = settings.user;
    account.sender = settings.user;
    account.allowPlain = settings.allowPlain;
    return account;
}

std::string SenderAddress(store::Database& cominfo) {
    return ActiveMailAccount(cominfo).sender;
}

// Looks at the host only; a missing login or password is not reported here.
std::optional<std::string> AccountProblem(const TMailAccount& account) {
    if (!account.host.empty()) {
        return std::nullopt;
    }
    return account.ownAccount ? texts::OwnServerNotConfigured() : texts::BuiltInNotConfigured();
}

// An own account without a login needs no password.
bool NeedsOwnPassword(const TMailAccount& account) {
    return account.ownAccount && !account.user.empty();
}

// User "ann" on host "mail" gives "smtp/ann@mail". Passwords already saved are found only while
// this format stays the same.
std::string KeyringKey(std::string_view gbkUser, std::string_view gbkHost) {
    return "smtp/" + GbkToUtf8(gbkUser) + "@" + GbkToUtf8(gbkHost);
}

} // namespace corvane::mail
