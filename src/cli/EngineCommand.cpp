/*
 * Dispatches the "engine" command to its subcommands and implements list, delete, reset, copy and
 * move. RunEngine takes the first word as the name, looks it up in kSubcommands and passes on the
 * rest inside GuardedRun. Each subcommand here parses its words first, then opens the store, then
 * checks the category if one was given, and only then reads or changes engines. RunOnOneEngine
 * carries that order for delete and reset, WithEngineAndTarget for copy and move.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/EngineSubcommands.h"
#include "cli/StoreAccess.h"
#include "cli/TableOutput.h"
#include "engines/EngineList.h"
#include "engines/EngineOperations.h"
#include "templates/GbkCodec.h"

#include <array>
#include <functional>
#include <utility>

namespace corvane::cli {
namespace {

// The one engine ID of a subcommand, or nullopt after a usage error.
std::optional<std::int64_t> EngineIdArgument(const CliArgs& args) {
    // Reports nothing itself: no word, two words or a word ParseId rejects all give nullopt, and
    // the caller writes the usage error.
    return args.Positional().size() == 1 ? ParseId(args.Positional()[0]) : std::nullopt;
}

int NoSuchEngine(CliContext& context, std::int64_t id) {
    context.err << "corvane-cli engine: no engine " << id << "\n";
    return kExitFailure;
}

// Without a category option node stays empty and every engine is listed. With --region or
// --industry ChosenNode fills it, and --keyword-engines builds a keyword node by hand; the last
// excludes the other two.
int RunEngineList(CliContext& context, const CliCommand& command,
                  const std::vector<std::string>& args) {
    std::string problem;
    CliOptionSpec grammar = TargetOptions(false);
    grammar.flags.insert("--keyword-engines");
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const bool byCategory = parsed->Has("--region") || parsed->Has("--industry");
    std::optional<engines::TEngineSort> node;
    if (parsed->Has("--keyword-engines")) {
        if (byCategory) {
            return UsageError(context, command, "--keyword-engines takes no category");
        }
        node = engines::TEngineSort{-1, "", 0, engines::SortKind::Keyword};
    } else if (byCategory && !(node = ChosenNode(*parsed, false, problem))) {
        return UsageError(context, command, problem);
    }
    if (!parsed->Positional().empty()) {
        return UsageError(context, command, "list takes no other arguments");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    // A missing category fails here instead of looking like one with no engines.
    if (node && !CheckNodeExists(context, "engine", store->Main(), *node)) {
        return kExitFailure;
    }
    const std::vector<engines::EngineListRow> rows =
        node ? engines::FilterEngineList(store->Main(), engines::FilterForNode(*node))
             : engines::ListAllEngines(store->Main());
    for (const engines::EngineListRow& row : rows) {
        WriteEngineLine(context.out, row.id, row.name, row.stateText, row.resultCount,
                        row.pagesText);
    }
    return kExitOk;
}

// delete and reset: one engine ID, one operation that reports whether it existed.
template <typename Operation>
int RunOnOneEngine(CliContext& context, const CliCommand& command,
                   const std::vector<std::string>& args, Operation operation) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const auto id = EngineIdArgument(*parsed);
    if (!id) {
        return UsageError(context, command, "needs one engine ID");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    return operation(*store, *id) ? kExitOk : NoSuchEngine(context, *id);
}

int RunEngineDelete(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args) {
    return RunOnOneEngine(context, command, args, [](store::DataStore& store, std::int64_t id) {
        return engines::DeleteEngine(store.Main(), id);
    });
}

// ClearEngineData is given both databases, unlike DeleteEngine, which gets only the main one.
int RunEngineReset(CliContext& context, const CliCommand& command,
                   const std::vector<std::string>& args) {
    return RunOnOneEngine(context, command, args, [](store::DataStore& store, std::int64_t id) {
        return engines::ClearEngineData(store.Main(), store.Cominfo(), id);
    });
}

// copy and move: one engine ID and a target category.
struct EngineAndTarget {
    std::int64_t id = 0;
    engines::TEngineSort node;
};

// On nullopt the usage error is already written and exitCode holds its code, so the caller only
// returns it; on success exitCode is left as it was.
std::optional<EngineAndTarget> ParseEngineAndTarget(CliContext& context, const CliCommand& command,
                                                    const std::vector<std::string>& args,
                                                    bool keywordAllowed, int& exitCode) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, TargetOptions(keywordAllowed), problem);
    std::optional<engines::TEngineSort> node;
    std::optional<std::int64_t> id;
    if (parsed) {
        node = ChosenNode(*parsed, keywordAllowed, problem);
        id = EngineIdArgument(*parsed);
    }
    if (!node || !id) {
        // A text already in problem wins, so a bad category is named before a bad engine ID; with
        // no text there, the fixed message blames the ID.
        exitCode = UsageError(context, command, problem.empty() ? "needs one engine ID" : problem);
        return std::nullopt;
    }
    return EngineAndTarget{*id, *node};
}

// Parses the engine and target, opens the store and checks the target
// category; then runs the action on main.jdb.
int WithEngineAndTarget(
    CliContext& context, const CliCommand& command, const std::vector<std::string>& args,
    bool keywordAllowed,
    const std::function<int(store::Database& main, const EngineAndTarget& chosen)>& action) {
    int exitCode = kExitOk;
    const auto chosen = ParseEngineAndTarget(context, command, args, keywordAllowed, exitCode);
    if (!chosen) {
        return exitCode;
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    if (!CheckNodeExists(context, "engine", store->Main(), chosen->node)) {
        return kExitFailure;
    }
    // store is a local of this function, so the database reference is good only until the action
    // returns.
    return action(store->Main(), *chosen);
}

// Keyword targets are allowed here, unlike in move. The ID that PasteEngine returns is printed; an
// empty result means the source engine was not found.
int RunEngineCopy(CliContext& context, const CliCommand& command,
                  const std::vector<std::string>& args) {
    return WithEngineAndTarget(
        context, command, args, true, [&](store::Database& main, const EngineAndTarget& chosen) {
            // TargetForNode is told whether the node is a keyword one, and its result is
            // dereferenced at once, so the flag is taken from the node itself.
            const bool keyword = chosen.node.Kind == engines::SortKind::Keyword;
            const auto id = engines::PasteEngine(main, chosen.id,
                                                 *engines::TargetForNode(chosen.node, keyword));
            if (!id) {
                return NoSuchEngine(context, chosen.id);
            }
            context.out << *id << '\n';
            return kExitOk;
        });
}

// A keyword target is refused while parsing (keywordAllowed is false), but the engine itself may
// still be a keyword one, which only MoveEngine finds out.
int RunEngineMove(CliContext& context, const CliCommand& command,
                  const std::vector<std::string>& args) {
    return WithEngineAndTarget(
        context, command, args, false, [&](store::Database& main, const EngineAndTarget& chosen) {
            switch (
                engines::MoveEngine(main, chosen.id, *engines::TargetForNode(chosen.node, false))) {
            case engines::MoveResult::NotFound:
                return NoSuchEngine(context, chosen.id);
            case engines::MoveResult::KeywordEngine:
                context.err << "corvane-cli engine: engine " << chosen.id
                            << " is a keyword engine and belongs to no category\n";
                return kExitFailure;
            // Moving an engine to where it already is counts as success: the note goes to
            // context.err and the exit code stays kExitOk.
            case engines::MoveResult::Unchanged:
                context.err << "engine " << chosen.id << " is already in that category\n";
                return kExitOk;
            case engines::MoveResult::Moved:
                break;
            }
            return kExitOk;
        });
}

// Names are compared whole, so "export" and "export-category" do not clash and the order is free.
// The size has to match the entries: one entry too many does not compile, and a size set too large
// leaves entries with an empty name and a null function.
constexpr std::array<std::pair<std::string_view, EngineSubcommand>, 10> kSubcommands = {{
    {"copy", RunEngineCopy},
    {"delete", RunEngineDelete},
    {"export", RunEngineExport},
    {"export-category", RunEngineExportCategory},
    {"import", RunEngineImport},
    {"list", RunEngineList},
    {"move", RunEngineMove},
    {"reset", RunEngineReset},
    {"show", RunEngineShow},
    {"update", RunEngineUpdate},
}};

} // namespace

int RunEngine(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("engine");
    // args[0] and args.begin() + 1 below need at least one word.
    if (args.empty()) {
        return UsageError(context, command, "needs a subcommand");
    }
    for (const auto& [name, run] : kSubcommands) {
        if (args[0] == name) {
            // "move 12" arrives as {"move", "12"} and goes on as {"12"}, so subcommands count only
            // their own words.
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            // Clang 14 cannot capture a structured binding.
            const EngineSubcommand subcommand = run;
            return GuardedRun(context, "engine",
                              [&] { return subcommand(context, command, rest); });
        }
    }
    return UsageError(context, command, "unknown subcommand " + args[0]);
}

} // namespace corvane::cli
