/*
 * Lists, adds and deletes region and industry categories from the command line. RunCategory picks
 * the subcommand by the first word and passes on the rest. Add and delete check their words before
 * opening the store, so a usage error does not touch the data folder. An exception from the work
 * below ends in GuardedRun as a message and a failure status.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "cli/TerminalText.h"
#include "engines/CategoryOperations.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {
namespace {

using engines::SortKind;

int RunCategoryList(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args) {
    if (!args.empty()) {
        return UsageError(context, command, "list takes no arguments");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    // Prints one tab-separated line per node: id, parent id, kind as a number, then the name
    // indented two spaces per level, so a node at depth 2 gets four spaces. The indentation
    // belongs to the last column and leaves the others easy to split.
    for (const engines::CategoryNode& node : engines::LoadCategoryTree(store->Main())) {
        context.out << node.sort.ID << '\t' << node.sort.ParentID << '\t'
                    << static_cast<int>(node.sort.Kind) << '\t'
                    << std::string(static_cast<std::size_t>(node.depth) * 2, ' ')
                    << TerminalField(node.sort.Name) << '\n';
    }
    return kExitOk;
}

int RunCategoryAdd(CliContext& context, const CliCommand& command,
                   const std::vector<std::string>& args) {
    std::string problem;
    // The braces follow the field order of CliOptionSpec: single-value options, multi-value
    // options, flags.
    const auto parsed =
        CliArgs::Parse(args, {{"--parent"}, {}, {"--region", "--industry"}}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    // Equal answers mean that both flags or neither were given, so one comparison catches both
    // mistakes.
    if (parsed->Has("--region") == parsed->Has("--industry")) {
        return UsageError(context, command, "choose one of --region and --industry");
    }
    // A missing --parent becomes an empty word, which ParseId refuses, so leaving it out gives the
    // same message as a bad number. 0 is accepted and means the top level.
    const auto parent = ParseId(parsed->Value("--parent").value_or(""));
    if (!parent) {
        return UsageError(context, command, "--parent needs a category id (0 for the top level)");
    }
    if (parsed->Positional().size() != 1) {
        return UsageError(context, command, "add needs one NAME");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    const SortKind kind = parsed->Has("--region") ? SortKind::Region : SortKind::Industry;
    // The name arrives as UTF-8 and is converted to GBK before it is handed to the store.
    context.out << engines::AddCategory(store->Main(), kind, *parent,
                                        Utf8ToGbk(parsed->Positional()[0]))
                << '\n';
    return kExitOk;
}

// The kind flag may be left out as long as the id is found in only one of the two kinds.
int RunCategoryDelete(CliContext& context, const CliCommand& command,
                      const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {{}, {}, {"--region", "--industry"}}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    // No word, several words and a word that is no number all end as nullopt, so one message
    // covers them.
    const auto id =
        parsed->Positional().size() == 1 ? ParseId(parsed->Positional()[0]) : std::nullopt;
    if (!id) {
        return UsageError(context, command, "delete needs one category ID");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    // Region and industry ids are counted apart, so an id may name one of each.
    const bool region = !parsed->Has("--industry") &&
                        engines::FindCategory(store->Main(), SortKind::Region, *id).has_value();
    // A kind flag switches off the lookup in the other kind; without a flag both are searched.
    const bool industry = !parsed->Has("--region") &&
                          engines::FindCategory(store->Main(), SortKind::Industry, *id).has_value();
    // If id 4 exists in both kinds, a bare "delete 4" stops here and nothing is deleted, while
    // "delete 4 --region" goes ahead.
    if (region && industry) {
        return UsageError(context, command,
                          "both a region and an industry category have this id; "
                          "add --region or --industry");
    }
    // An unknown id is a failure and not a usage error, because the command itself was well
    // formed.
    if (!region && !industry) {
        context.err << "corvane-cli category: no category " << *id << "\n";
        return kExitFailure;
    }
    // Exactly one of the two is true by now, so testing region alone settles the kind.
    engines::DeleteCategory(store->Main(), store->Cominfo(),
                            region ? SortKind::Region : SortKind::Industry, *id);
    return kExitOk;
}

} // namespace

int RunCategory(CliContext& context, const std::vector<std::string>& args) {
    // Dereferenced without a test, so the command table must keep an entry named "category".
    const CliCommand& command = *FindCommand("category");
    if (args.empty()) {
        return UsageError(context, command, "needs list, add or delete");
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The lambda captures by reference, which is fine because GuardedRun calls it before
    // returning.
    return GuardedRun(context, "category", [&] {
        if (args[0] == "list") {
            return RunCategoryList(context, command, rest);
        }
        if (args[0] == "add") {
            return RunCategoryAdd(context, command, rest);
        }
        if (args[0] == "delete") {
            return RunCategoryDelete(context, command, rest);
        }
        return UsageError(context, command, "unknown subcommand " + args[0]);
    });
}

} // namespace corvane::cli
