/*
 * Runs all field templates of one stored engine on a single company page and prints the values
 * found. MatchWithEngine loads the engine and the field rows, reports templates that do not
 * compile, gets the page from the web or a file, and lets GetCompany extract the data.
 * PrintCompanies then splits the result into rows, since one page can hold several companies.
 * ValueAndTemplate ties a field row to its members and serves both the template check and the
 * printing.
 */
#include "cli/MatchEngine.h"

#include "base/AsciiText.h"

#include "cli/CatalogueArgs.h"
#include "cli/PageFile.h"
#include "cli/StoreAccess.h"
#include "cli/TerminalText.h"
#include "collect/Company.h"
#include "collect/Engine.h"
#include "collect/FetchSettings.h"
#include "collect/ResultRow.h"
#include "engines/FieldRows.h"
#include "fetch/DownUrl.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

#include <functional>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "match";

// Where each field row's value and template live, by the row's engine column.
struct FieldPlace {
    std::string_view column;
    std::string collect::ResultRow::*value;
    std::string collect::TEngine::*fieldTemplate;
};

// Columns are written in lower case because the lookup lowers the field name before comparing; an
// entry with capitals would never match.
constexpr FieldPlace kPlaces[] = {
    {"comname", &collect::ResultRow::name, &collect::TEngine::nameTemplate},
    {"comlxr", &collect::ResultRow::contact, &collect::TEngine::contactTemplate},
    {"comzw", &collect::ResultRow::position, &collect::TEngine::positionTemplate},
    {"comtel", &collect::ResultRow::tel, &collect::TEngine::telTemplate},
    {"commobile", &collect::ResultRow::mobile, &collect::TEngine::mobileTemplate},
    {"comfax", &collect::ResultRow::fax, &collect::TEngine::faxTemplate},
    {"comaddress", &collect::ResultRow::address, &collect::TEngine::addressTemplate},
    {"compostcode", &collect::ResultRow::postcode, &collect::TEngine::postcodeTemplate},
    {"comemail", &collect::ResultRow::email, &collect::TEngine::emailTemplate},
    {"comurl", &collect::ResultRow::homePage, &collect::TEngine::homePageTemplate},
    {"comjyfw", &collect::ResultRow::scope, &collect::TEngine::scopeTemplate},
    {"jj", &collect::ResultRow::intro, &collect::TEngine::introTemplate},
};

// The row's value and template; the extras cs1..cs8 by their number.
std::pair<std::string, std::string> ValueAndTemplate(const std::string& fieldname,
                                                     const collect::ResultRow& row,
                                                     const collect::TEngine& engine) {
    const std::string column = AsciiLower(fieldname);
    for (const FieldPlace& place : kPlaces) {
        if (place.column == column) {
            return {row.*place.value, engine.*place.fieldTemplate};
        }
    }
    // The digit is turned into an index from zero: "CS3" is lowered to "cs3", and '3' - '1' gives
    // index 2. The range test keeps the index within 0 to 7, so "cs0" and "cs9" fall through to
    // the empty pair.
    if (column.size() == 3 && column.starts_with("cs") && column[2] >= '1' && column[2] <= '8') {
        const auto index = static_cast<std::size_t>(column[2] - '1');
        return {row.extras[index], engine.extraTemplates[index]};
    }
    // An unknown column gives an empty template, which PrintCompanies skips.
    return {};
}

std::optional<collect::TEngine> LoadEngine(store::DataStore& store, std::int64_t id) {
    const auto row = store.Main().QueryOne("select * from engine where id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    collect::TEngine engine;
    collect::FillEngineRecord(*row, engine, row->Int("bz") == 1, TemplateKeyOf(store));
    return engine;
}

// The company page (all parts of a "^"-joined address), fetched as the analyser does.
std::string FetchPage(const FetchSession& session, const collect::TEngine& engine,
                      const std::string& address) {
    std::string page;
    // Parts are fetched in order and their text is joined with nothing in between, so the
    // templates see one long page: "A^B" gives page A followed directly by page B.
    for (const std::string& part : SplitText(address, "^")) {
        // The engine decides the way of fetching; its cookie is passed on only when the socket is
        // not used.
        page += engine.CompanyPagesBySocket() ? DownloadPageSocket(session, part, true)
                                              : DownloadPage(session, part, engine.cookie);
    }
    return page;
}

// Each broken template on err, with its field caption; false when there is one.
bool ReportBrokenTemplates(CliContext& context, const std::vector<engines::TCom>& rows,
                           const collect::TEngine& engine) {
    bool fine = true;
    for (const engines::TCom& field : rows) {
        // An empty row will do, as just the template half of the pair is used.
        const std::string problem =
            FieldTemplateProblem(ValueAndTemplate(field.fieldname, {}, engine).second);
        if (!problem.empty()) {
            context.err << "corvane-cli match: the template of " << GbkToUtf8(field.caption)
                        << " does not compile: " << problem << "\n";
            fine = false;
        }
    }
    return fine;
}

void PrintCompanies(CliContext& context, const std::vector<engines::TCom>& rows,
                    const collect::TEngine& engine, const collect::TCompany& company,
                    const std::string& address) {
    // The names set the number of companies: "A^B" gives two rows, each under a numbered heading,
    // while a single name is printed without one. The caller has already refused an empty name.
    const std::size_t count = SplitText(company.name, "^").size();
    for (std::size_t index = 0; index < count; ++index) {
        if (count > 1) {
            context.out << "-- " << index + 1 << " --\n";
        }
        const collect::ResultRow row = collect::MakeResultRow(company, index, address, engine.id);
        for (const engines::TCom& field : rows) {
            const auto [value, fieldTemplate] = ValueAndTemplate(field.fieldname, row, engine);
            // Fields are chosen by their template, not their value, so a template that found
            // nothing still shows up with an empty value.
            if (!fieldTemplate.empty()) {
                context.out << GbkToUtf8(field.caption) << '\t' << TerminalField(value) << '\n';
            }
        }
    }
}

} // namespace

int MatchWithEngine(CliContext& context, const CliArgs& args) {
    const CliCommand& command = *FindCommand(kCommand);
    // RunMatch comes here only when --engine is present, so its value can be read without a test.
    const auto id = ParseId(*args.Value("--engine"));
    const auto url = args.Value("--url");
    const std::size_t files = args.Positional().size();
    // With --url no file may be given; without it exactly one is needed.
    if (!id || (url ? files != 0 : files != 1)) {
        return UsageError(context, command, "--engine needs an engine ID and --url URL or a FILE");
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    const auto engine = LoadEngine(*store, *id);
    if (!engine) {
        context.err << "corvane-cli match: no engine " << *id << "\n";
        return kExitFailure;
    }
    const std::vector<engines::TCom> rows = engines::LoadFieldRows(store->Main());
    // Broken templates do not stop the run: the remaining fields are still printed, and the flag
    // only turns the exit code into failure at the end.
    const bool fine = ReportBrokenTemplates(context, rows, *engine);
    // Needed for a FILE too, because GetCompany may ask for further pages through the callback
    // below.
    FetchSession session(
        collect::FetchOptionsFrom(store::LoadSettings(store->Cominfo()), store->Folder()));
    // A page read from a file has no known address, so GetCompany and the printed rows get an
    // empty one.
    const std::string address = url ? Utf8ToGbk(*url) : std::string();
    std::string page;
    if (url) {
        page = FetchPage(session, *engine, address);
    } else if (auto bytes = ReadPageFile(context, kCommand, args.Positional()[0])) {
        page = std::move(*bytes);
    } else {
        return kExitFailure;
    }
    // Catches an empty file as well as a download that returned nothing, before the templates run
    // on it.
    if (page.empty()) {
        context.err << "corvane-cli match: the page is empty or could not be fetched\n";
        return kExitFailure;
    }
    // The callback lets GetCompany load extra pages with the same session and the engine's cookie.
    // Both are captured by reference and outlive the call.
    const collect::TCompany company =
        collect::GetCompany(address, page, *engine, [&](const std::string& extra) {
            return DownloadPage(session, extra, engine->cookie);
        });
    if (company.name.empty()) {
        context.err << "公司名未获取到: the company-name template finds nothing on this page, so "
                       "the analyser stores no company\n";
        return kExitFailure;
    }
    PrintCompanies(context, rows, *engine, company, address);
    return fine ? kExitOk : kExitFailure;
}

} // namespace corvane::cli
