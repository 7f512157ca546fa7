#pragma once

#include <string>
#include <string_view>

// The system keyring (Secret Service) without Qt, through libsecret. Entries
// are written and found the way the desktop program's QtKeychain keeps them
// (schema "org.qt.keychain", attributes user = key, server = service, type =
// "plaintext"), so a password saved in either program serves both.
namespace corvane::cli {

struct KeyringLookup {
    enum class Status { Found, NotFound, Unavailable };
    Status status = Status::Unavailable;
    std::string secret;
    std::string error; // why the keyring could not be asked (UTF-8)
};

KeyringLookup LookupSecret(std::string_view service, std::string_view key);

// False with `error` set when the keyring cannot take it.
bool StoreSecret(std::string_view service, std::string_view key, std::string_view label,
                 std::string_view secret, std::string& error);

} // namespace corvane::cli
