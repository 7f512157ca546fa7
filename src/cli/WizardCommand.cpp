/*
 * Runs the engine wizard on the address of a first list page and prints the templates it finds,
 * optionally writing them out as an engine file. RunWizard parses the options and runs Wizard
 * under GuardedRun. Wizard loads words and settings from the store, gives the wizard two ways to
 * download a page, and then prints, checks and writes the result in that order. Results go to the
 * output stream; progress and complaints go to the error stream, so the output can be piped.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "collect/FetchSettings.h"
#include "engines/EngineFiles.h"
#include "engines/EngineWizard.h"
#include "fetch/DownUrl.h"
#include "store/Settings.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "wizard";

void PrintTemplates(CliContext& context, const engines::WizardResult& result,
                    const engines::WizardWords& words) {
    context.out << "企业列表模板\t" << GbkToUtf8(result.listUrlTemplate) << '\n'
                << "企业页面模板\t" << GbkToUtf8(result.companyLinkTemplate) << '\n'
                << "页面数量\t" << result.pageCount << '\n'
                << "网站编码\t" << result.encoding << '\n';
    std::string missing;
    // Entry k of fieldTemplates belongs to row k of the words. A row without a template is
    // reported only if it has a keyword; a row with neither is passed over silently.
    for (std::size_t k = 0; k < words.rows.size(); ++k) {
        const engines::TCom& row = words.rows[k];
        const std::string& found = result.fieldTemplates[k];
        if (!found.empty()) {
            context.out << GbkToUtf8(row.caption) << '\t' << GbkToUtf8(found) << '\n';
        } else if (!row.keyword.empty()) {
            missing += (missing.empty() ? "" : ", ") + GbkToUtf8(row.caption);
        }
    }
    if (!missing.empty()) {
        context.err << "no template found for: " << missing << '\n';
    }
}

int Wizard(CliContext& context, const CliArgs& args) {
    const CliCommand& command = *FindCommand(kCommand);
    if (args.Positional().size() != 1) {
        return UsageError(context, command, "needs the address of list page 1");
    }
    // Has differs only when exactly one of the two options is given, so past this check --out
    // implies --name.
    if (args.Has("--out") != args.Has("--name")) {
        return UsageError(context, command, "--out and --name go together");
    }
    std::optional<long long> pages;
    if (const auto text = args.Value("--pages")) {
        pages = ParseInteger(*text);
        // The upper bound also keeps the later cast from long long to int lossless.
        if (!pages || *pages < 1 || *pages > 1000000) {
            return UsageError(context, command, "--pages takes a number from 1 to 1000000");
        }
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    const engines::WizardWords words = engines::LoadWizardWords(store->Main());
    const store::Settings settings = store::LoadSettings(store->Cominfo());
    FetchSession session(collect::FetchOptionsFrom(settings, store->Folder()));
    // Both downloads capture the session by reference and share it, so it must outlive the wizard
    // run.
    const engines::PageFetch fetch{
        [&session](const std::string& address) { return DownloadPage(session, address); },
        [&session](const std::string& address) {
            return DownloadPageSocket(session, address, true);
        },
    };
    engines::WizardRequest request;
    request.address = Utf8ToGbk(args.Positional()[0]);
    request.referer = args.Has("--referer");
    request.debug = args.Has("--debug");
    request.tempFile = store->Folder() / "temp.htm";
    // Kept in a local because askNextPage captures it by reference; without --next the answer is
    // an empty string.
    const std::string nextPage = Utf8ToGbk(args.Value("--next").value_or(""));
    request.askNextPage = [&nextPage] {
        return nextPage;
    };

    engines::WizardResult result =
        engines::RunEngineWizard(request, words, fetch, [&context](const std::string& line) {
            context.err << GbkToUtf8(line) << '\n';
        });
    if (!result.complete) {
        return kExitFailure;
    }
    // The override comes before printing and writing, so the listing and the engine file show the
    // same page count.
    if (pages) {
        result.pageCount = static_cast<int>(*pages);
    }
    PrintTemplates(context, result, words);
    // The first field template is the company name. The check follows the printing, so the
    // templates that were found are still shown even though the command fails and writes no file.
    if (result.fieldTemplates.empty() || result.fieldTemplates.front().empty()) {
        context.err << "corvane-cli wizard: no company-name template was found, so the engine "
                       "would collect nothing; nothing written\n";
        return kExitFailure;
    }
    if (const auto out = args.Value("--out")) {
        // The value of --name is read without a test because the pairing check above guarantees it
        // whenever --out is present.
        engines::WriteEngineFile(
            *out, {engines::WizardEngineRecord(result, words.rows, Utf8ToGbk(*args.Value("--name")),
                                               request.referer)});
        context.err << "engine written to " << *out << '\n';
    }
    return kExitOk;
}

} // namespace

int RunWizard(CliContext& context, const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(
        args, {{"--next", "--out", "--name", "--pages"}, {}, {"--referer", "--debug"}}, problem);
    if (!parsed) {
        return UsageError(context, *FindCommand(kCommand), problem);
    }
    return GuardedRun(context, kCommand, [&] { return Wizard(context, *parsed); });
}

} // namespace corvane::cli
