/*
 * Settles which store a program opens, then opens it. ChooseStore takes the first source that
 * holds a value and yields a URL, a problem text or neither; OpenChosenStore turns these into an
 * Unusable result, a shared database or the data folder. The helpers that look for a password or
 * build display text go through libpq's own parser, so they split a URL the way libpq does when it
 * connects.
 */
#include "store/StoreChoice.h"

#include "store/DatabaseConf.h"
#include "store/SharedDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>

namespace corvane::store {
namespace {

struct ConninfoFree {
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};
using Conninfo = std::unique_ptr<PQconninfoOption, ConninfoFree>;

// Null when libpq cannot parse the text. The error text is a separate allocation that PQfreemem
// must release; it is dropped because Checked words its own message.
Conninfo ParseUrl(const std::string& url) {
    char* error = nullptr;
    Conninfo options(PQconninfoParse(url.c_str(), &error));
    if (error != nullptr) {
        PQfreemem(error);
    }
    return options;
}

StoreChoice Checked(std::string url, std::string_view from) {
    // The prefix test is needed besides the parse: PQconninfoParse also accepts "host=x dbname=y"
    // strings.
    if (!IsDatabaseUrl(url) || !ParseUrl(url)) {
        return {std::nullopt, std::string(from) + " is not a postgresql:// URL", {}};
    }
    return {std::move(url), {}, {}};
}

} // namespace

bool UrlHoldsPassword(const std::string& url) {
    const Conninfo options = ParseUrl(url);
    // The option array ends at an entry with a null keyword. A URL that cannot be parsed counts as
    // holding no password.
    for (const PQconninfoOption* option = options.get(); option && option->keyword; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
            *option->val != '\0') {
            return true;
        }
    }
    return false;
}

bool IsDatabaseUrl(std::string_view text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

StoreChoice ChooseStore(const std::optional<std::string>& given,
                        const std::filesystem::path& dataFolder) {
    // A given value settles the choice even when it is bad: the result is a problem, not a fall
    // back to the environment.
    if (given) {
        return Checked(*given, "--db");
    }
    if (const char* env = std::getenv(kDatabaseEnvironment.data());
        env != nullptr && *env != '\0') {
        return Checked(env, "$" + std::string(kDatabaseEnvironment));
    }
    const std::filesystem::path conf = dataFolder / kDatabaseConfFile;
    const std::optional<std::string> stored = StoredDatabaseUrl(dataFolder);
    if (!stored) {
        return {};
    }
    StoreChoice choice = Checked(*stored, conf.string());
    if (choice.url && UrlHoldsPassword(*choice.url)) {
        return {std::nullopt,
                conf.string() + " holds a password; keep it in ~/.pgpass or "
                                "PGPASSWORD instead",
                {}};
    }
    return choice;
}

std::string UrlForDisplay(const std::string& url) {
    const Conninfo options = ParseUrl(url);
    if (!options) {
        return "(a database URL that cannot be read)";
    }
    std::string text = "postgresql://";
    std::string user;
    std::string host;
    std::string port;
    std::string name;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        const std::string_view keyword = option->keyword;
        const std::string value = option->val != nullptr ? option->val : "";
        if (keyword == "user") {
            user = value;
        } else if (keyword == "host") {
            host = value;
        } else if (keyword == "port") {
            port = value;
        } else if (keyword == "dbname") {
            name = value;
        }
    }
    return text + (user.empty() ? "" : user + "@") + (host.starts_with('/') ? "" : host) +
           (port.empty() ? "" : ":" + port) + "/" + name +
           (host.starts_with('/') ? "?host=" + host : "");
}

// Built on the display text, so changing that format also changes the keys under which passwords
// are looked up.
std::string PasswordKey(const std::string& url) {
    constexpr std::string_view kScheme = "postgresql://";
    const std::string shown = UrlForDisplay(url);
    return "db/" + (shown.starts_with(kScheme) ? shown.substr(kScheme.size()) : shown);
}

OpenResult OpenChosenStore(const StoreChoice& choice, const std::filesystem::path& dataFolder,
                           const OpenOptions& options) {
    // Must come first: a choice with a problem has no URL and would otherwise open the data
    // folder.
    if (!choice.problem.empty()) {
        return {OpenStatus::Unusable, nullptr, choice.problem};
    }
    return choice.url ? OpenSharedDatabase(*choice.url, dataFolder, options, choice.password)
                      : OpenDataFolder(dataFolder, options);
}

} // namespace corvane::store
