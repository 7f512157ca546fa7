#include "cli/Commands.h"
#include "cli/StoreAccess.h"

#include <system_error>

namespace corvane::cli {
namespace {

std::uintmax_t SizeWithJournal(const std::filesystem::path& file) {
    std::error_code ignored;
    const auto size = [&](const std::filesystem::path& path) {
        const auto bytes = std::filesystem::file_size(path, ignored);
        return ignored ? 0 : bytes;
    };
    return size(file) + size(file.string() + "-wal");
}

// Prints "FILE: BEFORE -> AFTER bytes"; false (reported) when the file is busy.
bool Compact(CliContext& context, store::Database& db) {
    const auto before = SizeWithJournal(db.File());
    try {
        db.CompactDatabaseFile();
    } catch (const store::DbError& error) {
        context.err << "corvane-cli compact: " << error.what() << "\n";
        return false;
    }
    context.out << db.File().string() << ": " << before << " -> " << SizeWithJournal(db.File())
                << " bytes\n";
    return true;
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
    const bool cominfoDone = Compact(context, store->Cominfo());
    const bool mainDone = Compact(context, store->Main());
    return cominfoDone && mainDone ? kExitOk : kExitFailure;
}

} // namespace corvane::cli
