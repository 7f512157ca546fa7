/*
 * Opens the store and reports what that did: opening is itself the step that creates or updates,
 * and status tells which happened. The output is the folder after its state, then the database
 * names, one to a line.
 */
#include "cli/Commands.h"
#include "cli/StoreAccess.h"

namespace corvane::cli {

int RunInit(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return UsageError(context, *FindCommand("init"), "takes no arguments");
    }
    store::OpenStatus status{};
    const auto store = OpenStoreForCli(context, &status);
    if (!store) {
        return kExitFailure;
    }
    context.out << (status == store::OpenStatus::Created ? "created " : "up to date: ")
                << store->Folder().string() << "\n"
                << store->Main().Name() << "\n";
    // A shared database holds both sets of tables.
    if (store->Cominfo().Name() != store->Main().Name()) {
        context.out << store->Cominfo().Name() << "\n";
    }
    return kExitOk;
}

} // namespace corvane::cli
