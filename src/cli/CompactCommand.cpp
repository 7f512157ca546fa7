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

} // namespace

// Only cominfo.jdb grows and shrinks with the collected companies; main.jdb
// is left as it is.
int RunCompact(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return UsageError(context, *FindCommand("compact"), "takes no arguments");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    store::Database& cominfo = store->Cominfo();
    const auto before = SizeWithJournal(cominfo.File());
    try {
        cominfo.CompactDatabaseFile();
    } catch (const store::DbError& error) {
        context.err << "corvane-cli compact: " << error.what() << "\n";
        return kExitFailure;
    }
    const auto after = SizeWithJournal(cominfo.File());
    context.out << cominfo.File().string() << ": " << before << " -> " << after << " bytes\n";
    return kExitOk;
}

} // namespace corvane::cli
