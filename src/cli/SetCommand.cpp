/*
 * Stores one setting in the cominfo database from exactly two arguments, a key and a value.
 */
#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

int RunSet(CliContext& context, const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return UsageError(context, *FindCommand("set"), "needs KEY and VALUE");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    // Key and value are stored in GBK, while the error message repeats the key as it was typed.
    if (!store::WriteSetting(store->Cominfo(), Utf8ToGbk(args[0]), Utf8ToGbk(args[1]))) {
        context.err << "corvane-cli set: cannot store " << args[0] << " in "
                    << store->Cominfo().Name() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
