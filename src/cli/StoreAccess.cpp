#include "cli/StoreAccess.h"

#include "base/DebugLog.h"

namespace corvane::cli {

std::unique_ptr<store::DataStore> OpenStoreForCli(CliContext& context, store::OpenStatus* status) {
    const auto folder = store::ResolveDataFolder(context.dataDir);
    store::OpenResult result = store::OpenDataFolder(folder);
    if (status != nullptr) {
        *status = result.status;
    }
    switch (result.status) {
    case store::OpenStatus::Opened:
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
    DebugLog("cannot open the data folder " + folder.string() + ": " + result.detail);
    return nullptr;
}

} // namespace corvane::cli
