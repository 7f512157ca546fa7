/*
 * Prints the address that a URL template yields for one page number. The arguments are checked
 * first; then keyword, region and template are converted to GBK, the placeholders are filled, and
 * the result is built for the page and printed as UTF-8. A template whose expression fails ends in
 * a message and the failure code.
 */
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"
#include "templates/UrlTemplate.h"

namespace corvane::cli {

int RunUrl(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("url");
    std::string problem;
    const auto parsed =
        CliArgs::Parse(args, {{"--page", "--keyword", "--region"}, {}, {}}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    if (parsed->Positional().size() != 1) {
        return UsageError(context, command, "needs one template");
    }
    const auto pageText = parsed->Value("--page");
    if (!pageText) {
        return UsageError(context, command, "--page is required");
    }
    const auto page = ParseInteger(*pageText);
    if (!page) {
        return UsageError(context, command, "--page needs a whole number");
    }
    // Keyword placeholders are always filled; region ones only when a region is
    // given (there is no region table here, so "(DQ)" becomes empty).
    KeyRegionContext keyRegion;
    keyRegion.keywordRun = parsed->Has("--region");
    keyRegion.keyword = Utf8ToGbk(parsed->Value("--keyword").value_or(""));
    keyRegion.region = Utf8ToGbk(parsed->Value("--region").value_or(""));
    try {
        const std::string tmpl = Utf8ToGbk(parsed->Positional()[0]);
        // Placeholders go first, so BuildPageUrl already sees the template with keyword and region
        // in it.
        context.out << GbkToUtf8(BuildPageUrl(SubstituteKeyRegion(tmpl, 0, keyRegion), *page))
                    << "\n";
    } catch (const ExprError& error) {
        // The error text is treated as GBK, like the template, and needs the same conversion
        // before it is printed.
        context.err << "corvane-cli url: " << GbkToUtf8(error.what()) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
