/*
 * Tries templates on a saved or fetched page and prints what they find. RunMatch parses the
 * options once and picks one of three paths: a whole engine with --engine, a list template with
 * --list, or else a single field template. Templates and pages are handled as GBK and results are
 * printed as UTF-8. Because the paths take different arguments, each checks its own, inside
 * GuardedRun.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/MatchEngine.h"
#include "cli/PageFile.h"
#include "collect/ListTemplate.h"
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "match";
// In bytes, like --limit, and used when that option is missing.
constexpr std::size_t kDefaultLimit = 8000;

// The page of FILE, converted from UTF-8 with --utf8.
std::optional<std::string> PageOf(CliContext& context, const CliArgs& args,
                                  const std::string& file) {
    // On failure ReadPageFile has already written the message, so callers just return the failure
    // code.
    auto page = ReadPageFile(context, kCommand, file);
    if (page && args.Has("--utf8")) {
        page = Utf8ToGbk(*page);
    }
    return page;
}

int MatchField(CliContext& context, const CliArgs& args) {
    const CliCommand& command = *FindCommand(kCommand);
    if (args.Positional().size() != 2) {
        return UsageError(context, command, "needs a template and a file");
    }
    std::size_t limit = kDefaultLimit;
    if (const auto text = args.Value("--limit")) {
        const auto number = ParseInteger(*text);
        // Negative numbers must be stopped before the cast to size_t, where -1 would turn into the
        // largest possible value. Zero is accepted.
        if (!number || *number < 0) {
            return UsageError(context, command, "--limit needs a number of bytes");
        }
        limit = static_cast<std::size_t>(*number);
    }
    const std::string fieldTemplate = Utf8ToGbk(args.Positional()[0]);
    // Compiling is checked first, so a broken template is reported as such and not mistaken for
    // one that finds nothing.
    if (const std::string problem = FieldTemplateProblem(fieldTemplate); !problem.empty()) {
        context.err << "corvane-cli match: the template does not compile: " << problem << "\n";
        return kExitFailure;
    }
    const auto page = PageOf(context, args, args.Positional()[1]);
    if (!page) {
        return kExitFailure;
    }
    context.out << GbkToUtf8(GetMatch(*page, fieldTemplate, limit)) << "\n";
    return kExitOk;
}

int MatchList(CliContext& context, const CliArgs& args) {
    const CliCommand& command = *FindCommand(kCommand);
    const auto base = args.Value("--base");
    // A list page may hold relative links, so the address it came from has to be given with
    // --base.
    if (args.Positional().size() != 2 || !base) {
        return UsageError(context, command, "--list needs a list template, a file and --base URL");
    }
    const auto page = PageOf(context, args, args.Positional()[1]);
    if (!page) {
        return kExitFailure;
    }
    for (const std::string& address :
         collect::ListPageAddresses(Utf8ToGbk(args.Positional()[0]), *page, Utf8ToGbk(*base))) {
        context.out << GbkToUtf8(address) << "\n";
    }
    return kExitOk;
}

} // namespace

int RunMatch(CliContext& context, const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(
        args, {{"--limit", "--base", "--engine", "--url"}, {}, {"--utf8", "--list"}}, problem);
    if (!parsed) {
        return UsageError(context, *FindCommand(kCommand), problem);
    }
    return GuardedRun(context, kCommand, [&] {
        // Tested first, so --engine wins when --list is given as well.
        if (parsed->Has("--engine")) {
            return MatchWithEngine(context, *parsed);
        }
        return parsed->Has("--list") ? MatchList(context, *parsed) : MatchField(context, *parsed);
    });
}

} // namespace corvane::cli
