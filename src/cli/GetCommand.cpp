/*
 * Prints one setting, or a table of them with --list, from the Cominfo database. Keys and values
 * are GBK in the store and UTF-8 on the command line, so the key is converted on the way in and
 * the values on the way out.
 */
#include "cli/CatalogueArgs.h"

#include "base/AsciiText.h"
#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "store/SettingKeys.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"

#include <algorithm>

namespace corvane::cli {
namespace {

// Every known key with its value and default, then stored keys this program
// does not know, tab-separated.
void ListSettings(CliContext& context, store::Database& cominfo) {
    const auto stored = store::StoredSettings(cominfo);
    for (const store::SettingKey& key : store::KnownSettings()) {
        context.out << key.name << '\t' << GbkToUtf8(store::ReadSettingOrDefault(cominfo, key.name))
                    << '\t' << key.defaultValue << '\n';
    }
    for (const auto& [key, value] : stored) {
        // Keys with a built-in default were printed by the first loop. The closing tab keeps an
        // empty default column, so these rows also have three fields.
        if (!store::BuiltInDefault(key)) {
            context.out << GbkToUtf8(key) << '\t' << GbkToUtf8(value) << "\t\n";
        }
    }
}

} // namespace

int RunGet(CliContext& context, const std::vector<std::string>& args) {
    const bool list = args.size() == 1 && args[0] == "--list";
    // A word starting with "--" is taken for a mistyped option, not a key, unless it is exactly
    // --list.
    if (args.size() != 1 || (args[0].starts_with("--") && !list)) {
        return UsageError(context, *FindCommand("get"), "needs one KEY or --list");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    return GuardedRun(context, "get", [&] {
        if (list) {
            ListSettings(context, store->Cominfo());
            return kExitOk;
        }
        const std::string key = Utf8ToGbk(args[0]);
        const auto stored = store::StoredSettings(store->Cominfo());
        // Case is ignored, so a stored key is found however the user spells it.
        const bool isStored = std::ranges::any_of(
            stored, [&key](const auto& setting) { return EqualsNoCase(setting.first, key); });
        // A key that is not stored but has a built-in default is still answered, with that
        // default; a key with neither is reported as unknown.
        if (!isStored && !store::BuiltInDefault(key)) {
            context.err << "corvane-cli get: no setting " << args[0]
                        << " (get --list shows every key)\n";
            return kExitFailure;
        }
        context.out << GbkToUtf8(store::ReadSettingOrDefault(store->Cominfo(), key)) << "\n";
        return kExitOk;
    });
}

} // namespace corvane::cli
