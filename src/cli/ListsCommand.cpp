/*
 * Writes a text file of contact data taken from the chosen companies. RunLists settles the kind of
 * list, the output file and the source from the arguments, then opens the store and follows one of
 * two paths: a single column for --email, --tel, --fax and --mobile, or a merge pattern for
 * --pattern and --custom. The file gets the data; progress and the closing summary go to err.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliProgress.h"
#include "cli/Commands.h"
#include "cli/ResultSourceArgs.h"
#include "cli/StoreAccess.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"
#include "tools/ContactLists.h"

#include <array>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "lists";

// One table feeds both the grammar and the choice below, so a flag added here is parsed and
// counted without further code; the usage text names the flags separately.
constexpr std::array<std::pair<std::string_view, tools::ContactList>, 4> kFieldLists = {{
    {"--email", tools::ContactList::Email},
    {"--tel", tools::ContactList::Tel},
    {"--fax", tools::ContactList::Fax},
    {"--mobile", tools::ContactList::Mobile},
}};

} // namespace

int RunLists(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    CliOptionSpec grammar{{"--out", "--pattern"}, {}, {"--custom"}};
    for (const auto& [flag, list] : kFieldLists) {
        grammar.flags.emplace(flag);
    }
    AddResultSourceOptions(grammar);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    // Counts the kinds of list asked for, which must come to exactly one: --email with --custom
    // gives 2 and is refused, no kind at all gives 0. fieldList stays empty for --pattern and
    // --custom, and that later selects the pattern path.
    int chosen = int{parsed->Has("--pattern")} + int{parsed->Has("--custom")};
    std::optional<tools::ContactList> fieldList;
    for (const auto& [flag, list] : kFieldLists) {
        if (parsed->Has(flag)) {
            ++chosen;
            fieldList = list;
        }
    }
    const auto out = parsed->Value("--out");
    if (chosen != 1 || !out || !parsed->Positional().empty()) {
        return UsageError(context, command,
                          "needs one of --email, --tel, --fax, --mobile, --pattern TEXT and "
                          "--custom, and --out FILE");
    }
    // The false makes the source optional; with none of its options the condition is built from an
    // empty query.
    const auto source = ChosenResultSource(*parsed, false, problem);
    if (!source) {
        return UsageError(context, command, problem);
    }
    return GuardedRun(context, kCommand, [&] {
        const auto store = OpenStoreForCli(context);
        if (!store) {
            return kExitFailure;
        }
        const results::SqlCondition condition = results::SourceCondition(*source);
        std::optional<std::int64_t> lines;
        CliProgress progress(context.err);
        if (fieldList) {
            lines = tools::WriteFieldList(store->Cominfo(), condition,
                                          tools::ContactColumn(*fieldList), *out, progress.Fn());
        } else {
            // --pattern brings its own text, converted to GBK; --custom uses the stored
            // ExportFormat setting or its default.
            const std::string pattern =
                parsed->Has("--pattern")
                    ? Utf8ToGbk(*parsed->Value("--pattern"))
                    : store::ReadSettingOrDefault(store->Cominfo(), "ExportFormat");
            // Merge names are translated first, so Chinese and English names pass the same test.
            // It runs before WriteCustomList, so a refused pattern leaves the output file
            // untouched.
            if (!tools::PatternKeyColumn(tools::TranslateMergeNames(pattern))) {
                context.err << "corvane-cli lists: the pattern's first merge field must be one "
                               "of <email>, <name>, <lxr>, <tel>, <fax>, <address>, <postcode>, "
                               "<url>, <notefrom>, <mobile>, <jyfw>, <zw> or their Chinese "
                               "names\n";
                return kExitFailure;
            }
            lines =
                tools::WriteCustomList(store->Cominfo(), condition, pattern, *out, progress.Fn());
        }
        progress.Finish();
        // An empty result means there were no companies and no file was written; this still counts
        // as success.
        if (!lines) {
            context.err << "no companies to list: nothing written\n";
        } else {
            context.err << *lines << " lines written to " << *out << "\n";
        }
        return kExitOk;
    });
}

} // namespace corvane::cli
