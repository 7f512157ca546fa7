/*
 * Looks up and stores passwords through libsecret's blocking calls. Both functions use the same
 * schema and the same three attributes, which is what lets a stored entry be found again.
 */
#include "cli/SecretKeyring.h"

#include <libsecret/secret.h>

#include <string>

namespace corvane::cli {
namespace {

const SecretSchema* QtKeychainSchema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.qt.keychain";
        // Entries are matched by their attributes alone, not by the schema name. The unused
        // attribute slots stay zero, which ends the list.
        made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        made.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[2] = {"type", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Takes over a GError and gives its message.
std::string ErrorMessage(GError* error) {
    std::string message = error->message != nullptr ? error->message : "unknown keyring error";
    g_error_free(error);
    return message;
}

} // namespace

KeyringLookup LookupSecret(std::string_view service, std::string_view key) {
    // libsecret takes null-terminated strings, which a string_view does not promise, hence the
    // copies.
    const std::string user(key);
    const std::string server(service);
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(QtKeychainSchema(), nullptr, &error, "user", user.c_str(),
                                    "server", server.c_str(), "type", "plaintext", nullptr);
    // Tested before the null check: a failed call also gives a null secret and would otherwise
    // pass for NotFound.
    if (error != nullptr) {
        return {KeyringLookup::Status::Unavailable, {}, ErrorMessage(error)};
    }
    if (secret == nullptr) {
        return {KeyringLookup::Status::NotFound, {}, {}};
    }
    KeyringLookup found{KeyringLookup::Status::Found, secret, {}};
    // `found` holds its own copy by now, so libsecret's buffer can be released.
    secret_password_free(secret);
    return found;
}

bool StoreSecret(std::string_view service, std::string_view key, std::string_view label,
                 std::string_view secret, std::string& error) {
    const std::string user(key);
    const std::string server(service);
    const std::string labelText(label);
    const std::string secretText(secret);
    GError* failure = nullptr;
    const gboolean stored =
        secret_password_store_sync(QtKeychainSchema(), SECRET_COLLECTION_DEFAULT, labelText.c_str(),
                                   secretText.c_str(), nullptr, &failure, "user", user.c_str(),
                                   "server", server.c_str(), "type", "plaintext", nullptr);
    if (failure != nullptr) {
        error = ErrorMessage(failure);
        return false;
    }
    // Covers a refusal that comes without a GError, so false always leaves a message.
    if (stored == FALSE) {
        error = "the keyring did not take the password";
        return false;
    }
    return true;
}

} // namespace corvane::cli
