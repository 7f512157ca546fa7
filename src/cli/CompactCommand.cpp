#include "cli/Commands.h"
#include "cli/StoreAccess.h"

namespace corvane::cli {
namespace {

// Prints "NAME: BEFORE -> AFTER bytes"; false (reported) when the database
// is busy.
bool Compact(CliContext& context, store::Database& db, const std::string& name) {
    try {
        const auto before = db.StoredBytes();
        db.CompactDatabaseFile();
        context.out << name << ": " << before << " -> " << db.StoredBytes() << " bytes\n";
        return true;
    } catch (const store::DbError& error) {
        context.err << "corvane-cli compact: " << error.what() << "\n";
        return false;
    }
}

} // namespace

int RunCompact(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return UsageError(context, *FindCommand("compact"), "takes no arguments");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    // A shared database holds both sets of tables: one pass compacts it.
    if (store->Main().File() == store->Cominfo().File()) {
        return Compact(context, store->Cominfo(), "shared database") ? kExitOk : kExitFailure;
    }
    const bool cominfoDone = Compact(context, store->Cominfo(), store->Cominfo().File().string());
    const bool mainDone = Compact(context, store->Main(), store->Main().File().string());
    return cominfoDone && mainDone ? kExitOk : kExitFailure;
}

} // namespace corvane::cli
