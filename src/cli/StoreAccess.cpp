/*
 * Opens the data folder for the commands and explains on err why it could not be opened. An
 * existing store first takes in rows left in result journals, so a command works on data that
 * includes them. Commands that write call CheckStoreWritable afterwards.
 */
#include "cli/StoreAccess.h"

#include "base/DebugLog.h"
#include "collect/JournalFold.h"
#include "store/StoreChoice.h"

namespace corvane::cli {
namespace {

// Rows a killed or failed run left in its journal go into cominfo.jdb now.
void FoldJournals(CliContext& context, store::DataStore& store) {
    // Both counts can be above zero in one call, so each has its own message. Waiting rows do not
    // stop the command.
    const collect::FoldOutcome folded =
        collect::FoldResultJournals(store.Folder(), store.Cominfo(), store.Main());
    if (folded.added > 0) {
        context.err << "corvane-cli: " << folded.added
                    << " companies of an interrupted search saved\n";
    }
    if (folded.waiting > 0) {
        context.err << "corvane-cli: " << folded.waiting
                    << " companies of an earlier search are not saved yet (" << folded.problem
                    << "); they are kept for the next start\n";
    }
}

} // namespace

std::unique_ptr<store::DataStore> OpenStoreForCli(CliContext& context, store::OpenStatus* status) {
    const auto folder = store::ResolveDataFolder(context.dataDir);
    store::OpenResult result =
        store::OpenChosenStore(store::ChooseStore(context.databaseUrl, folder), folder);
    // Set before the switch, so the caller learns the outcome in failing cases too.
    if (status != nullptr) {
        *status = result.status;
    }
    switch (result.status) {
    case store::OpenStatus::Opened:
        FoldJournals(context, *result.store);
        // The move is needed because the store is a member of `result`, which a return does not
        // move from by itself.
        return std::move(result.store);
    case store::OpenStatus::Created:
        return std::move(result.store);
    case store::OpenStatus::UpgradePending:
        context.err << kUpgradePendingMessage << "\n";
        context.err << "(" << (folder / store::kDataUpdateScript).string()
                    << " upgrades the data folder)\n";
        break;
    case store::OpenStatus::Locked:
        context.err << kDatabaseLockedMessage << "\n(" << result.detail << ")\n";
        break;
    case store::OpenStatus::Unusable:
        context.err << kDatabaseUnusableMessage << "\n(" << result.detail << ")\n";
        break;
    }
    // Only the three failing cases get here; the others have returned.
    DebugLog("cannot open the data folder " + folder.string() + ": " + result.detail);
    return nullptr;
}

bool CheckStoreWritable(CliContext& context, std::string_view command, store::DataStore& store) {
    // Both databases must be writable; the first that is not is named.
    for (const store::Database* db : {&store.Main(), &store.Cominfo()}) {
        if (db->IsReadOnly()) {
            context.err << "corvane-cli " << command << ": " << db->Name()
                        << " cannot be written (read-only file or folder)\n";
            return false;
        }
    }
    return true;
}

} // namespace corvane::cli
