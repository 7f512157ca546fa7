/*
 * Prints one page of stored companies as tab-separated rows, with the page label and the total on
 * the error stream so that redirected output holds nothing but rows. The arguments are parsed and
 * checked in full before the store is opened, so a usage error leaves the store alone. The chosen
 * source and the MaxPerPage setting then drive a ResultPager, which supplies the rows and the
 * counts.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/ResultSourceArgs.h"
#include "cli/StoreAccess.h"
#include "cli/TableOutput.h"
#include "results/ResultPager.h"
#include "store/Settings.h"

namespace corvane::cli {

int RunCompanies(CliContext& context, const std::vector<std::string>& args) {
    constexpr std::string_view kCommand = "companies";
    // The dereference relies on the command table holding an entry with exactly this name;
    // renaming it there means changing kCommand too.
    const CliCommand& command = *FindCommand(kCommand);
    // --page belongs in the first list because it takes a value, read below with Value. The
    // options that choose the companies must be added before Parse, which works from the finished
    // grammar.
    CliOptionSpec grammar{{"--page"}, {}, {}};
    AddResultSourceOptions(grammar);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const auto source = ChosenResultSource(*parsed, true, problem);
    if (!source) {
        return UsageError(context, command, problem);
    }
    if (!parsed->Positional().empty()) {
        return UsageError(context, command, "unexpected argument " + parsed->Positional()[0]);
    }
    // Without --page the text "1" goes through the same parser as a typed number. The upper limit
    // is there because the page is narrowed to int further down; 0 and negative numbers are
    // refused as usage errors.
    const auto page = ParseId(parsed->Value("--page").value_or("1"));
    if (!page || *page < 1 || *page > std::numeric_limits<int>::max()) {
        return UsageError(context, command, "--page needs a page number from 1");
    }
    return GuardedRun(context, kCommand, [&] {
        const auto store = OpenStoreForCli(context);
        if (!store) {
            return kExitFailure;
        }
        // The page size comes from the settings in the same database, so it decides what a page
        // number means: with 50 rows a page, page 2 starts at the 51st company. The store is
        // declared before the pager and so is destroyed after it.
        results::ResultPager pager(store->Cominfo(), *source,
                                   store::LoadSettings(store->Cominfo()).maxPerPage);
        // Companies of a deleted engine still list; only an id that names
        // nothing at all is an error.
        if (pager.Total() == 0 && !CheckSourceExists(context, kCommand, *store, *source)) {
            return kExitFailure;
        }
        // The cast cannot change the value, because --page was limited to the int range above.
        const results::ResultPage shown = pager.Page(static_cast<int>(*page));
        for (const results::ResultListRow& row : shown.rows) {
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                // The tab goes before each cell except the first, so a row does not end with a
                // stray separator.
                context.out << (i == 0 ? "" : "\t");
                WriteCell(context.out, row.cells[i]);
            }
            context.out << '\n';
        }
        // The label shows the page number the pager reports, not the one typed on the command
        // line.
        context.err << results::PageLabel(shown.page, shown.pageCount) << '\n'
                    << results::FoundText(shown.total) << '\n';
        return kExitOk;
    });
}

} // namespace corvane::cli
