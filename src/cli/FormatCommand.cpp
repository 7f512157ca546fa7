/*
 * Rewrites stored records to chosen number layouts and to lower-case e-mail addresses or URLs.
 * RunFormat turns the arguments into one FormatRequest, refusing bad usage before the store is
 * opened, then hands both databases and the request to RunFormatter inside GuardedRun. The bare
 * count of changed records goes to out, where a script can read it, while progress and the
 * readable summary go to err.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliProgress.h"
#include "cli/Commands.h"
#include "cli/ResultSourceArgs.h"
#include "cli/StoreAccess.h"
#include "tools/RecordFormatter.h"

#include <algorithm>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "format";

bool IsLayout(std::string_view text) {
    return std::ranges::find(tools::PhoneLayouts(), text) != tools::PhoneLayouts().end();
}

} // namespace

int RunFormat(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    // AddRecordScopeOptions extends this same grammar, so it has to run before Parse, or the scope
    // options would be unknown words.
    CliOptionSpec grammar{{"--tel", "--fax"}, {}, {"--lower-email", "--lower-url"}};
    AddRecordScopeOptions(grammar);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, grammar, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    const auto scope = ChosenRecordScope(*parsed, problem);
    if (!scope) {
        return UsageError(context, command, problem);
    }
    tools::FormatRequest request;
    request.telLayout = parsed->Value("--tel").value_or("");
    request.faxLayout = parsed->Value("--fax").value_or("");
    request.lowerEmail = parsed->Has("--lower-email");
    request.lowerUrl = parsed->Has("--lower-url");
    request.scope = *scope;
    // An empty layout means the option was not given and passes; other text must equal one of
    // PhoneLayouts() exactly.
    for (const std::string& layout : {request.telLayout, request.faxLayout}) {
        if (!layout.empty() && !IsLayout(layout)) {
            return UsageError(context, command, "not a number layout: " + layout);
        }
    }
    if (!parsed->Positional().empty()) {
        return UsageError(context, command, "unexpected argument " + parsed->Positional()[0]);
    }
    return GuardedRun(context, kCommand, [&] {
        const auto store = OpenStoreForCli(context);
        if (!store) {
            return kExitFailure;
        }
        tools::FormatOutcome outcome;
        {
            // The inner block ends the life of the progress display before the counts are printed.
            CliProgress progress(context.err);
            outcome = tools::RunFormatter(store->Main(), store->Cominfo(), request, progress.Fn());
        }
        context.out << outcome.updated << '\n';
        context.err << outcome.updated << " of " << outcome.records
                    << " records changed\n格式化记录完成\n";
        return kExitOk;
    });
}

} // namespace corvane::cli
