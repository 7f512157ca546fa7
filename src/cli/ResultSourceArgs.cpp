/*
 * Turns command-line options into the choice of records that a command works on. Two families
 * exist: a result source (one engine, one folder or a query) and a record scope (engines, a
 * region, an industry, keyword engines or all). For each, a command first calls the Add function
 * to extend its grammar, parses, then calls the matching Chosen function. An empty result means
 * bad usage, with the reason in problem.
 */
#include "cli/ResultSourceArgs.h"

#include "cli/CatalogueArgs.h"
#include "results/Favourites.h"
#include "results/QueryCondition.h"
#include "results/ResultsError.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {
namespace {

// "FIRST..LAST" or one day.
std::optional<results::DayRange> ParseDays(std::string_view text) {
    // Without ".." dots is npos, so the first substr takes the whole text and that one day serves
    // as both ends. In "2024-01-01..2024-01-31" dots is 10, and the last day starts at 12.
    const std::size_t dots = text.find("..");
    const auto first = results::ParseDay(text.substr(0, dots));
    const auto last =
        dots == std::string_view::npos ? first : results::ParseDay(text.substr(dots + 2));
    if (!first || !last) {
        return std::nullopt;
    }
    return results::DayRange{*first, *last};
}

std::optional<results::QueryInputs> ParseWheres(const std::vector<std::string>& wheres,
                                                std::string& problem) {
    results::QueryInputs inputs;
    for (const std::string& where : wheres) {
        // Split at the first '=', so the text may hold more of them: "name=a=b" gives field "name"
        // and text "a=b".
        const std::size_t equals = where.find('=');
        if (equals == std::string::npos) {
            problem = "--where needs FIELD=TEXT, got " + where;
            return std::nullopt;
        }
        const std::string field = where.substr(0, equals);
        const std::string text = where.substr(equals + 1);
        if (field == "loaddate") {
            // Days go into their own member as a range, so a later loaddate replaces an earlier
            // one, while other fields add up in terms.
            inputs.loadDays = ParseDays(text);
            if (!inputs.loadDays) {
                problem = "loaddate needs days as YYYY-MM-DD..YYYY-MM-DD, got " + text;
                return std::nullopt;
            }
        } else {
            inputs.terms.push_back({field, Utf8ToGbk(text)});
        }
    }
    return inputs;
}

std::optional<std::int64_t> IdOption(const CliArgs& args, std::string_view option,
                                     std::string& problem) {
    const auto id = ParseId(args.Value(option).value_or(""));
    if (!id) {
        problem = std::string(option) + " needs a number";
    }
    return id;
}

} // namespace

void AddResultSourceOptions(CliOptionSpec& grammar) {
    grammar.valueOptions.insert({"--engine", "--folder", "--where"});
}

std::optional<results::ResultSource> ChosenResultSource(const CliArgs& args, bool required,
                                                        std::string& problem) {
    const int ways =
        int{args.Has("--engine")} + int{args.Has("--folder")} + int{args.Has("--where")};
    // Two ways at once are refused in any case; no way at all is refused only when the caller
    // requires a source.
    if (ways > 1 || (required && ways == 0)) {
        problem = "choose one of --engine ID, --folder ID and --where FIELD=TEXT";
        return std::nullopt;
    }
    if (args.Has("--engine") || args.Has("--folder")) {
        const bool engine = args.Has("--engine");
        const auto id = IdOption(args, engine ? "--engine" : "--folder", problem);
        if (!id) {
            return std::nullopt;
        }
        return engine ? results::ResultSource::Engine(*id) : results::ResultSource::Folder(*id);
    }
    // Also reached when no option was given; the query is then built from empty inputs.
    const auto inputs = ParseWheres(args.Values("--where"), problem);
    if (!inputs) {
        return std::nullopt;
    }
    // BuildQueryCondition reports input it rejects by throwing; this turns it into the same
    // problem text as the other usage errors.
    try {
        return results::ResultSource::Query(results::BuildQueryCondition(*inputs));
    } catch (const results::ResultsError& error) {
        problem = error.what();
        return std::nullopt;
    }
}

// Needs the open store, so it is separate from the parsing above. A query names no stored object
// and passes without a lookup.
bool CheckSourceExists(CliContext& context, std::string_view command, store::DataStore& store,
                       const results::ResultSource& source) {
    using Kind = results::ResultSource::Kind;
    if (source.kind == Kind::Engine && !results::EngineExists(store.Main(), source.id)) {
        context.err << "corvane-cli " << command << ": no engine " << source.id << "\n";
        return false;
    }
    if (source.kind == Kind::Folder && !results::FindFolder(store.Cominfo(), source.id)) {
        context.err << "corvane-cli " << command << ": no folder " << source.id << "\n";
        return false;
    }
    return true;
}

void AddRecordScopeOptions(CliOptionSpec& grammar) {
    // Here --engine takes several values, while AddResultSourceOptions gives it one, so a grammar
    // should use just one of the two families.
    grammar.multiValueOptions.insert("--engine");
    grammar.valueOptions.insert({"--region", "--industry"});
    grammar.flags.insert({"--all", "--keyword-engines"});
}

std::optional<results::RecordScope> ChosenRecordScope(const CliArgs& args, std::string& problem) {
    const int ways = int{args.Has("--engine")} + int{args.Has("--region")} +
                     int{args.Has("--industry")} + int{args.Has("--keyword-engines")} +
                     int{args.Has("--all")};
    // From here on at most one way is set, so the order of the tests below does not matter.
    if (ways > 1) {
        problem = "choose one of --engine ID..., --region ID, --industry ID, --keyword-engines "
                  "and --all";
        return std::nullopt;
    }
    if (args.Has("--keyword-engines")) {
        return results::RecordScope::KeywordEngines();
    }
    if (args.Has("--engine")) {
        std::vector<std::int64_t> ids;
        // Each word may itself be a list of IDs, and the results are joined in the order given.
        // One bad word refuses the whole option.
        for (const std::string& word : args.Values("--engine")) {
            const auto parsed = results::ParseEngineIdList(word);
            if (!parsed) {
                problem = "not an engine ID list: " + word;
                return std::nullopt;
            }
            ids.insert(ids.end(), parsed->begin(), parsed->end());
        }
        // A single ID becomes the Engine scope, however it was written; 4 and 9 together become
        // Engines with both.
        return ids.size() == 1 ? results::RecordScope::Engine(ids[0])
                               : results::RecordScope::Engines(std::move(ids));
    }
    if (args.Has("--region") || args.Has("--industry")) {
        const bool region = args.Has("--region");
        const auto id = IdOption(args, region ? "--region" : "--industry", problem);
        // Zero and negative numbers are refused too, and the text set here replaces the one from
        // IdOption.
        if (!id || *id <= 0) {
            problem = region ? "--region needs a category id" : "--industry needs a category id";
            return std::nullopt;
        }
        return region ? results::RecordScope::Region(*id) : results::RecordScope::Industry(*id);
    }
    // Reached with --all and also with no scope option, so all records are the default.
    return results::RecordScope::All();
}

} // namespace corvane::cli
