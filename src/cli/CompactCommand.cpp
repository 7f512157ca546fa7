#include "cli/Commands.h"
#include "cli/StoreAccess.h"

namespace corvane::cli {
namespace {

// Prints "NAME: BEFORE -> AFTER bytes" (NAME: the file, or the shared
// database's address); false (reported) when the database is busy.
bool Compact(CliContext& context, store::Database& db) {
    try {
        const auto before = db.StoredBytes();
        db.CompactDatabaseFile();
        context.out << db.Name() << ": " << before << " -> " << db.StoredBytes() << " bytes\n";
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
    if (store->Main().Name() == store->Cominfo().Name()) {
        return Compact(context, store->Cominfo()) ? kExitOk : kExitFailure;
    }
    const bool cominfoDone = Compact(context, store->Cominfo());
    const bool mainDone = Compact(context, store->Main());
    return cominfoDone && mainDone ? kExitOk : kExitFailure;
}

} // namespace corvane::cli
