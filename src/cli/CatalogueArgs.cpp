/*
 * Turns command-line words into the category node that a command works on. TargetOptions supplies
 * the grammar for parsing, ChosenNode reads the node from the parsed arguments, and
 * CheckNodeExists then looks it up in the database. The first two must be given the same
 * keywordAllowed.
 */
#include "cli/CatalogueArgs.h"

#include "store/SettingKeys.h"
#include "store/Settings.h"

namespace corvane::cli {

CliOptionSpec TargetOptions(bool keywordAllowed) {
    CliOptionSpec grammar{{"--region", "--industry"}, {}, {}};
    if (keywordAllowed) {
        grammar.flags.insert("--keyword");
    }
    return grammar;
}

std::optional<engines::TEngineSort> ChosenNode(const CliArgs& args, bool keywordAllowed,
                                               std::string& problem) {
    // Counts the choices: "--region 3 --industry 5" gives 2 and no choice gives 0, and both are
    // refused.
    const int given = (args.Has("--region") ? 1 : 0) + (args.Has("--industry") ? 1 : 0) +
                      (keywordAllowed && args.Has("--keyword") ? 1 : 0);
    if (given != 1) {
        problem = keywordAllowed ? "choose one of --region ID, --industry ID and --keyword"
                                 : "choose one of --region ID and --industry ID";
        return std::nullopt;
    }
    // Does not look at keywordAllowed, but relies on the grammar having refused the flag where it
    // is not allowed.
    if (args.Has("--keyword")) {
        return engines::TEngineSort{-1, "", 0, engines::SortKind::Keyword};
    }
    const bool region = args.Has("--region");
    const std::optional<std::int64_t> id =
        ParseId(args.Value(region ? "--region" : "--industry").value_or(""));
    // A word that is no whole number, zero and negative ids are all refused here, before any
    // database lookup.
    if (!id || *id <= 0) {
        problem = region ? "--region needs a category id" : "--industry needs a category id";
        return std::nullopt;
    }
    // The name stays empty and the parent 0, as only the id and the kind are known from the
    // command line.
    return engines::TEngineSort{*id, "", 0,
                                region ? engines::SortKind::Region : engines::SortKind::Industry};
}

std::optional<std::int64_t> ParseId(std::string_view word) {
    const std::optional<long long> number = ParseInteger(word);
    if (!number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

bool CheckNodeExists(CliContext& context, std::string_view command, store::Database& main,
                     const engines::TEngineSort& node) {
    // The keyword node has no category row to find, so the lookup is skipped for it.
    if (node.Kind == engines::SortKind::Keyword ||
        engines::FindCategory(main, node.Kind, node.ID)) {
        return true;
    }
    context.err << "corvane-cli " << command << ": no "
                << (node.Kind == engines::SortKind::Industry ? "industry" : "region")
                << " category " << node.ID << "\n";
    return false;
}

std::string TemplateKeyOf(store::DataStore& store) {
    return store::ReadSettingOrDefault(store.Cominfo(), store::kTemplateKeySetting);
}

} // namespace corvane::cli
