/*
 * Runs a search over chosen engines and reports how it went. The arguments become a SearchChoice,
 * which is checked and turned into engine ids and then into the items that the run, the progress
 * line and the summary share. Usage errors are found before the store is opened, and a read-only
 * store or an unknown engine ends the command before any fetch session exists. The exit status
 * comes from the summary, which fails when an engine broke without giving a company or when
 * something could not be saved.
 */
#include "base/DebugLog.h"
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/SearchProgress.h"
#include "cli/StoreAccess.h"
#include "cli/TableOutput.h"
#include "cli/TerminalText.h"
#include "collect/EngineItems.h"
#include "collect/FetchSettings.h"
#include "collect/HeadlessHost.h"
#include "collect/MainThread.h"
#include "collect/NetworkDownloader.h"
#include "collect/RunSettingsFrom.h"
#include "engines/EngineList.h"
#include "engines/EngineStatus.h"
#include "fetch/FetchSession.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <map>
#include <vector>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "search";

// Either engineIds or node is filled, not both: node stands for --region, --industry and
// --keyword-engines. The keyword is empty unless keywordRun is set.
struct SearchChoice {
    bool keywordRun = false;
    std::string keyword;                 // GBK, trimmed
    std::vector<std::int64_t> engineIds; // as given with --engine
    std::optional<engines::TEngineSort> node;
};

// Only --engine takes several values here. ChooseEngines also reads --region and --industry, which
// are not added below and so have to come from TargetOptions.
CliOptionSpec SearchOptions() {
    CliOptionSpec grammar = TargetOptions(false);
    grammar.multiValueOptions.insert("--engine");
    grammar.valueOptions.insert({"--keyword", "--threads", "--sites"});
    grammar.flags.insert({"--keyword-engines", "--debug", "--debug-pages"});
    return grammar;
}

// The engines to search, as a choice; nullopt with `problem` for a usage error.
std::optional<SearchChoice> ChooseEngines(const CliArgs& args, std::string& problem) {
    SearchChoice choice;
    // Counts the ways in use, so both none (0) and a mix such as --engine 5 --region 3 (2) are
    // refused. The branches below rely on exactly one being present.
    const int ways = int{args.Has("--engine")} + int{args.Has("--region")} +
                     int{args.Has("--industry")} + int{args.Has("--keyword-engines")};
    if (ways != 1) {
        problem =
            "choose the engines with one of --engine, --region, --industry, --keyword-engines";
        return std::nullopt;
    }
    if (!args.Positional().empty()) {
        problem = "unexpected argument " + args.Positional().front();
        return std::nullopt;
    }
    if (const auto keyword = args.Value("--keyword")) {
        // Converted and trimmed before the empty check, so a keyword of which trimming leaves
        // nothing is refused. The GBK form is also the one compared with and stored as lastKey.
        choice.keyword = TrimControl(Utf8ToGbk(*keyword));
        if (choice.keyword.empty()) {
            problem = "the keyword is empty";
            return std::nullopt;
        }
        choice.keywordRun = true;
    }
    if (args.Has("--engine")) {
        for (const std::string& word : args.Values("--engine")) {
            const auto id = ParseId(word);
            if (!id) {
                problem = "not an engine ID: " + word;
                return std::nullopt;
            }
            choice.engineIds.push_back(*id);
        }
        if (choice.engineIds.empty()) {
            problem = "--engine needs engine IDs";
            return std::nullopt;
        }
    } else if (args.Has("--keyword-engines")) {
        // Without a keyword there is nothing to ask these engines for, so the run is refused here
        // rather than started.
        if (!choice.keywordRun) {
            problem = "keyword engines search with --keyword TEXT";
            return std::nullopt;
        }
        // --keyword-engines carries no id, so a node of kind Keyword is made by hand. From here on
        // it takes the same path as a region or industry node.
        choice.node = engines::TEngineSort{-1, "", 0, engines::SortKind::Keyword};
    } else {
        if (choice.keywordRun) {
            problem = "--keyword searches keyword engines (--keyword-engines or --engine)";
            return std::nullopt;
        }
        choice.node = ChosenNode(args, false, problem);
        if (!choice.node) {
            return std::nullopt;
        }
    }
    return choice;
}

// Has three results: nullopt when the option is absent, so that value_or keeps the stored setting;
// the number when it is in range; and -1 with `problem` set otherwise. The caller must test
// `problem`, as -1 is a filled optional. With limits 1 and 32, "--threads 40" gives -1 and
// "--threads takes a number from 1 to 32".
std::optional<int> CountOption(const CliArgs& args, std::string_view option, int low, int high,
                               std::string& problem) {
    const auto value = args.Value(option);
    if (!value) {
        return std::nullopt;
    }
    const auto number = ParseInteger(*value);
    if (!number || *number < low || *number > high) {
        problem = std::string(option) + " takes a number from " + std::to_string(low) + " to " +
                  std::to_string(high);
        return -1;
    }
    return static_cast<int>(*number);
}

// The ids to search in engine list order; prints a message and returns
// nullopt when an --engine id does not fit the run.
std::optional<std::vector<std::int64_t>>
EnginesInListOrder(CliContext& context, store::Database& main, const SearchChoice& choice) {
    if (choice.node) {
        std::vector<std::int64_t> ids;
        for (const auto& row :
             engines::FilterEngineList(main, engines::FilterForNode(*choice.node))) {
            ids.push_back(row.id);
        }
        return ids;
    }
    std::vector<std::int64_t> ids;
    // Walks the whole engine list instead of the given ids, which yields list order and drops
    // repeats: with 3 listed before 7, "--engine 7 3 7" gives 3, 7.
    for (const auto& row : engines::ListAllEngines(main)) {
        if (std::find(choice.engineIds.begin(), choice.engineIds.end(), row.id) !=
            choice.engineIds.end()) {
            // A run is either a keyword run or a category run for all its engines, so one engine
            // of the other kind refuses the whole choice.
            if (row.keyword != choice.keywordRun) {
                context.err << "corvane-cli search: engine " << row.id << " is "
                            << (row.keyword ? "a keyword engine (search it with --keyword)"
                                            : "a category engine (search it without --keyword)")
                            << "\n";
                return std::nullopt;
            }
            ids.push_back(row.id);
        }
    }
    // Ids that matched no row are still absent from `ids`. The first of them, in the order given,
    // is reported and nothing is searched.
    for (std::int64_t id : choice.engineIds) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            context.err << "corvane-cli search: no engine " << id << "\n";
            return std::nullopt;
        }
    }
    return ids;
}

// "3 (connection refused 2, HTTP 404 1)"
std::string CountWithReasons(int count, const std::map<std::string, int>& reasons) {
    std::string text = std::to_string(count);
    std::string why;
    // The map hands out its reasons in byte order, capitals before small letters, so "HTTP 404"
    // comes before "connection refused" whatever their counts.
    for (const auto& [reason, times] : reasons) {
        why += (why.empty() ? "" : ", ") + reason + " " + std::to_string(times);
    }
    return why.empty() ? text : text + " (" + why + ")";
}

// What went wrong for one engine, "; "-joined; empty when nothing did.
std::string FailureText(const collect::EngineCounts& counts) {
    std::vector<std::string> parts;
    // Drops zero counts, so an engine without trouble ends with no parts and an empty text, which
    // PrintSummary takes as nothing to report.
    const auto add = [&parts](int count, const char* what, const std::string& amount) {
        if (count > 0) {
            parts.push_back(std::string(what) + " " + amount);
        }
    };
    add(counts.listPagesFailed, "list pages failed",
        CountWithReasons(counts.listPagesFailed, counts.listFailures));
    add(counts.listPagesWithoutLinks, "list pages without a company link",
        std::to_string(counts.listPagesWithoutLinks));
    add(counts.searchPagesWithoutHit, "search pages without a hit",
        std::to_string(counts.searchPagesWithoutHit));
    add(counts.companyPagesFailed, "company pages failed",
        CountWithReasons(counts.companyPagesFailed, counts.companyFailures));
    add(counts.companyPagesWithoutName, "company pages without a name",
        std::to_string(counts.companyPagesWithoutName));
    add(counts.linksTakenByOther, "links already taken by another engine",
        std::to_string(counts.linksTakenByOther));
    for (const std::string& problem : counts.badTemplates) {
        parts.push_back("template does not compile: " + problem);
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

// The engines as they are stored now, what went wrong for each, and the
// run's totals. Returns the exit status.
int PrintSummary(CliContext& context, const std::vector<collect::EngineItem>& engines,
                 const collect::SearchRun& run) {
    std::vector<std::string> broken;
    for (std::size_t row = 0; row < engines.size(); ++row) {
        const collect::EngineItem& item = engines[row];
        WriteEngineLine(context.out, item.engine.id, item.engine.name,
                        engines::EngineStatusText(item.engine.state), item.engine.resultCount,
                        item.pagesText);
        // Counts are looked up by position, so `engines` must be the list the run was built on, in
        // unchanged order.
        const collect::EngineCounts counts = run.CountsOf(row);
        const std::string failures = FailureText(counts);
        if (!failures.empty()) {
            context.out << "  " << failures << '\n';
        }
        // Failures alone do not break an engine: one that still gave companies only gets the
        // indented line above. One that failed and gave none is also named on err and makes the
        // command fail.
        if (counts.AnyFailure() && counts.companies == 0) {
            broken.push_back("engine " + std::to_string(item.engine.id) + " (" +
                             TerminalField(item.engine.name) + ") gave no company: " + failures);
        }
    }
    const bool complete = std::all_of(engines.begin(), engines.end(), [](const auto& item) {
        // An unticked engine does not count against completeness, whatever its state is.
        return !item.ticked || item.engine.state == engines::kStateDone;
    });
    context.out << run.SearchedCount() << " companies collected, " << run.ListPagesDone()
                << " list pages, ";
    if (run.FailedPageCount() > 0) {
        context.out << run.FailedPageCount() << " failed pages, ";
    }
    context.out << (complete ? "every engine complete" : "stopped") << "\n";
    int status = kExitOk;
    for (const std::string& line : broken) {
        context.err << "corvane-cli search: " << line << "\n";
        status = kExitFailure;
    }
    // Tested before the plain save problem below, because unsaved rows come with a SaveProblem
    // text too and need the message that the companies are kept for the next start.
    if (run.UnsavedRows() > 0) {
        context.err << "corvane-cli search: " << run.UnsavedRows()
                    << " companies not saved: " << run.SaveProblem()
                    << "\nThey are kept and saved at the next start; the engines stay paused "
                       "where their saved progress is.\n";
        return kExitFailure;
    }
    // Reached only with every row saved, so the problem concerns something other than the
    // companies, and the message says so. The exit status is still a failure.
    if (!run.SaveProblem().empty()) {
        context.err << "corvane-cli search: " << run.SaveProblem()
                    << "\nThe companies are saved; the next search fetches some pages again.\n";
        return kExitFailure;
    }
    return status;
}

int Search(CliContext& context, const CliArgs& args) {
    std::string problem;
    const auto choice = ChooseEngines(args, problem);
    const auto threads = CountOption(args, "--threads", 1, 32, problem);
    const auto sites = CountOption(args, "--sites", 1, 5, problem);
    // Testing `choice` is not enough, because a bad --threads or --sites shows only in `problem`.
    // All three parsers share that string, so the last one to fail supplies the message.
    if (!choice || !problem.empty()) {
        const CliCommand* command = FindCommand(kCommand);
        return UsageError(context, *command, problem);
    }
    const auto store = OpenStoreForCli(context);
    if (!store || !CheckStoreWritable(context, kCommand, *store)) {
        return kExitFailure;
    }
    // Applies to node choices only; single engine ids are checked by EnginesInListOrder.
    if (choice->node && !CheckNodeExists(context, kCommand, store->Main(), *choice->node)) {
        return kExitFailure;
    }
    const auto ids = EnginesInListOrder(context, store->Main(), *choice);
    if (!ids) {
        return kExitFailure;
    }
    // Loaded before lastKey is written below, so settings.lastKey is still the keyword of the
    // earlier search when it is compared.
    store::Settings settings = store::LoadSettings(store->Cominfo());
    std::vector<collect::EngineItem> items =
        collect::LoadEngineItems(store->Main(), *ids, choice->keywordRun, TemplateKeyOf(*store));
    // The same keyword as last time leaves the engines at their stored progress, so an interrupted
    // search goes on. The reset has to come before the SearchRun is built on these items.
    if (choice->keywordRun && choice->keyword != settings.lastKey) {
        collect::ResetTickedEngines(items); // a new keyword starts every engine again
        store::WriteSetting(store->Cominfo(), "lastKey", choice->keyword);
    }
    collect::RunSettings runSettings =
        collect::RunSettingsFrom(settings, args.Has("--debug"), args.Has("--debug-pages"));
    // Options given on the command line win over the stored settings for this run and are not
    // written back.
    runSettings.maxThread = threads.value_or(runSettings.maxThread);
    runSettings.maxSearch = sites.value_or(runSettings.maxSearch);

    // The order of these locals matters, since they are destroyed in reverse. The run and host go
    // first, then the debug echo, the progress line and at last the session, so the callbacks that
    // refer to progress and session do not outlive them.
    FetchSession session(collect::FetchOptionsFrom(settings, store->Folder()));
    SearchProgress progress(context.err, items, runSettings.debug);
    collect::HeadlessHost::Events events = progress.Events();
    // With --debug, what the core logs (failed downloads, bad templates) shows too.
    std::optional<ScopedDebugSink> echo;
    // The callback is copied into the sink, because `events` is moved into the host further down.
    if (events.debugLine) {
        echo.emplace([show = events.debugLine](std::string_view line) { show(std::string(line)); });
    }
    // Once the rows are saved, a stop need not wait for slow sites to answer.
    events.runEnded = [&session](bool) {
        session.Cancel();
    };
    collect::HeadlessHost host(std::move(events));
    collect::RunRequest request;
    request.keyRegion.keywordRun = choice->keywordRun;
    request.keyRegion.keyword = choice->keyword;
    collect::SearchRun run(host, items, store->Main(), store->Cominfo(), std::move(runSettings),
                           request, collect::NetworkDownloader(session));
    // Events that arrive before this call draw nothing, as the progress line needs the run for its
    // numbers.
    progress.Attach(run);
    // From here to the return, Ctrl+C asks the run to stop instead of killing the process, so
    // progress can be saved and the summary printed.
    const StopSignals signals;
    // A false return means there was no work, which counts as success; the summary is skipped.
    if (!run.B1Click()) {
        context.err << "corvane-cli search: nothing to search, every chosen engine is complete\n";
        return kExitOk;
    }
    // The callback redraws the line, so the elapsed time can move on without an engine event, and
    // passes on a stop request from a signal.
    host.RunUntilEnded(run, [&] {
        progress.Refresh();
        return signals.Requested();
    });
    // Ends the open progress line first, or the summary would continue on it in a terminal.
    progress.Finish();
    return PrintSummary(context, items, run);
}

} // namespace

// Checks only the grammar of the options; how they may be combined is left to ChooseEngines.
int RunSearch(CliContext& context, const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, SearchOptions(), problem);
    if (!parsed) {
        return UsageError(context, *FindCommand(kCommand), problem);
    }
    return GuardedRun(context, kCommand, [&] { return Search(context, *parsed); });
}

} // namespace corvane::cli
