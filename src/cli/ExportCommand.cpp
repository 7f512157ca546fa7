/*
 * Exports records from the store to the file named by --out. RunExport parses the options,
 * resolves the columns, opens the store, turns the choice of records into a condition, plans the
 * files and then writes them with that plan. ChosenCondition takes either a --where query or a
 * record scope with a range, never both.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliProgress.h"
#include "cli/Commands.h"
#include "cli/ResultSourceArgs.h"
#include "cli/StoreAccess.h"
#include "tools/Export.h"
#include "tools/ExportFields.h"
#include "tools/ToolsError.h"

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "export";

// The records: a query (--where) or a scope with its data range.
std::optional<results::SqlCondition> ChosenCondition(const CliArgs& args, store::Database& main,
                                                     std::string& problem) {
    // Tested before either path, so the order of the tests for Range below cannot hide a second
    // flag.
    if (args.Has("--today") && args.Has("--new")) {
        problem = "choose one of --today and --new";
        return std::nullopt;
    }
    if (args.Has("--where")) {
        // A query already chooses its companies, so a scope option beside it is refused, not
        // ignored.
        if (args.Has("--engine") || args.Has("--region") || args.Has("--industry") ||
            args.Has("--keyword-engines") || args.Has("--all")) {
            problem = "--where exports a query's companies; it takes no other choice of engines";
            return std::nullopt;
        }
        const auto source = ChosenResultSource(args, true, problem);
        return source ? std::optional(source->query) : std::nullopt;
    }
    const auto scope = ChosenRecordScope(args, problem);
    if (!scope) {
        return std::nullopt;
    }
    using Range = tools::ExportSelection::Range;
    const Range range = args.Has("--new")     ? Range::New
                        : args.Has("--today") ? Range::Today
                                              : Range::All;
    return tools::ExportCondition(main, {*scope, range});
}

} // namespace

int RunExport(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    CliOptionSpec grammar{{"--out", "--fields", "--where"}, {}, {"--today", "--new"}};
    AddRecordScopeOptions(grammar);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const auto out = parsed->Value("--out");
    if (!out || !parsed->Positional().empty()) {
        return UsageError(context, command, "needs --out FILE and no other words");
    }
    return GuardedRun(context, kCommand, [&] {
        // Without --fields the list is kAllFields. Columns are resolved before the store is
        // opened.
        const auto columns = tools::ExportColumns(
            parsed->Value("--fields").value_or(std::string(tools::kAllFields)));
        const auto store = OpenStoreForCli(context);
        if (!store) {
            return kExitFailure;
        }
        // The condition may need the main database, so this check has to wait for the store; a
        // usage error can therefore still come from inside the guarded part.
        const auto condition = ChosenCondition(*parsed, store->Main(), problem);
        if (!condition) {
            return UsageError(context, command, problem);
        }
        const tools::ExportRequest request{*out, columns, *condition};
        // RunExport gets the same request and plan, so the files announced and listed are those of
        // this plan.
        const tools::ExportPlan plan = tools::PlanExport(store->Cominfo(), request);
        if (plan.xlsParts > 0) {
            context.err << plan.records << " records: written in " << plan.xlsParts
                        << " files of at most 60000\n";
        }
        std::int64_t written = 0;
        {
            // The block ends the progress object before more lines go to its stream.
            CliProgress progress(context.err);
            written = tools::RunExport(store->Cominfo(), request, plan, progress.Fn());
        }
        // Paths are printed after the export has returned, and only they go to context.out.
        for (const std::filesystem::path& file : plan.files) {
            context.out << file.string() << '\n';
        }
        context.err << written << " records exported\n"
                    << (plan.format == tools::ExportFormat::Db ? tools::kDatabaseExportDone
                                                               : tools::kExportDone)
                    << '\n';
        return kExitOk;
    });
}

} // namespace corvane::cli
