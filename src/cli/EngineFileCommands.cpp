/*
 * Moves engines between the store and files: import reads a file into a category, export writes
 * one engine and export-category a whole category. Import and export-category share
 * ParseNodeAndFile, while export takes an ID instead. All three finish parsing before they open
 * the store, and pass the key from TemplateKeyOf(*store) to the engines functions, so the store
 * has to be open first.
 */
#include "cli/CatalogueArgs.h"
#include "cli/EngineSubcommands.h"
#include "cli/StoreAccess.h"
#include "engines/EngineFiles.h"

namespace corvane::cli {
namespace {

constexpr std::string_view kExported = "引擎导出成功!";

// The category node and FILE of import and export-category.
struct NodeAndFile {
    engines::TEngineSort node;
    std::filesystem::path file;
};

// On nullopt the usage error is written and its code is in exitCode, which is otherwise left
// alone.
std::optional<NodeAndFile> ParseNodeAndFile(CliContext& context, const CliCommand& command,
                                            const std::vector<std::string>& args,
                                            bool keywordAllowed, int& exitCode) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, TargetOptions(keywordAllowed), problem);
    std::optional<engines::TEngineSort> node;
    if (parsed) {
        node = ChosenNode(*parsed, keywordAllowed, problem);
    }
    // node is set only after a good parse, so parsed can be dereferenced here. Resetting node
    // sends a wrong file count through the same error exit as a bad category.
    if (node && parsed->Positional().size() != 1) {
        problem = "needs one FILE";
        node.reset();
    }
    if (!node) {
        exitCode = UsageError(context, command, problem);
        return std::nullopt;
    }
    return NodeAndFile{*node, parsed->Positional()[0]};
}

} // namespace

int RunEngineImport(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args) {
    int exitCode = kExitOk;
    const auto chosen = ParseNodeAndFile(context, command, args, true, exitCode);
    if (!chosen) {
        return exitCode;
    }
    const auto store = OpenStoreForCli(context);
    if (!store || !CheckNodeExists(context, "engine", store->Main(), chosen->node)) {
        return kExitFailure;
    }
    const bool keyword = chosen->node.Kind == engines::SortKind::Keyword;
    const engines::ImportResult result = engines::ImportEngines(
        store->Main(), chosen->file, *engines::TargetForNode(chosen->node, keyword),
        TemplateKeyOf(*store));
    // IDs go to context.out one per line; reasons and totals go to context.err, apart from the
    // data.
    for (std::int64_t id : result.ids) {
        context.out << id << '\n';
    }
    for (const std::string& problem : result.problems) {
        context.err << "skipped " << problem << '\n';
    }
    context.err << result.ids.size() << " imported, " << result.skipped << " skipped\n";
    // Fails only if something was skipped and nothing came in: 0 imported and 2 skipped fails, 3
    // and 2 succeeds, and so does 0 and 0.
    return result.ids.empty() && result.skipped > 0 ? kExitFailure : kExitOk;
}

int RunEngineExport(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    // ParseId runs only with exactly two words, so a set id also proves that Positional()[1], the
    // file, exists.
    const auto id =
        parsed->Positional().size() == 2 ? ParseId(parsed->Positional()[0]) : std::nullopt;
    if (!id) {
        return UsageError(context, command, "export needs an engine ID and a FILE");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    if (!engines::ExportEngine(store->Main(), *id, parsed->Positional()[1],
                               TemplateKeyOf(*store))) {
        context.err << "corvane-cli engine: no engine " << *id << "\n";
        return kExitFailure;
    }
    context.out << kExported << '\n';
    return kExitOk;
}

int RunEngineExportCategory(CliContext& context, const CliCommand& command,
                            const std::vector<std::string>& args) {
    int exitCode = kExitOk;
    // Keyword nodes are off here, unlike in import.
    const auto chosen = ParseNodeAndFile(context, command, args, false, exitCode);
    if (!chosen) {
        return exitCode;
    }
    const auto store = OpenStoreForCli(context);
    if (!store || !CheckNodeExists(context, "engine", store->Main(), chosen->node)) {
        return kExitFailure;
    }
    const std::size_t written = engines::ExportCategory(
        store->Main(), engines::FilterForNode(chosen->node), chosen->file, TemplateKeyOf(*store));
    // An empty category is a failure, so the success message below stands for at least one engine.
    if (written == 0) {
        context.err << "corvane-cli engine: the category has no engines; nothing written\n";
        return kExitFailure;
    }
    context.out << kExported << '\n';
    context.err << written << " exported\n";
    return kExitOk;
}

} // namespace corvane::cli
