#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "store/Settings.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

int RunGet(CliContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return UsageError(context, *FindCommand("get"), "needs one KEY");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    context.out << GbkToUtf8(store::ReadSettingOrDefault(store->Cominfo(), Utf8ToGbk(args[0])))
                << "\n";
    return kExitOk;
}

} // namespace corvane::cli
