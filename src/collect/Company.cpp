/*
 * Turns a downloaded company page into a TCompany by running the engine's templates over it. The
 * name template steers the extraction: a part before "$$" names extra pages whose text is appended
 * to the page, and "(SPLIT)" in the rest switches from matching each field on the full text to
 * picking fields out of numbered blocks. Extra pages are therefore loaded before any field is
 * read. TemplateProblems takes the name template apart in the same order, without a page, so a
 * change to that syntax has to be made in both places.
 */
#include "collect/Company.h"

#include "base/DebugLog.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

#include <exception>
#include <string_view>
#include <vector>

namespace corvane::collect {
namespace {

// One field other than the name and the extras: where its value goes, its
// template, and its byte limit (the same in both modes).
struct FieldRule {
    // Pointers to members let one table serve both extraction modes and the template check.
    std::string TCompany::*value;
    std::string TEngine::*pattern;
    std::size_t limit;
    const char* column; // in the engine table, to name the template
};

constexpr std::size_t kNameLimit = 150;
constexpr std::size_t kBlockNameLimit = 50;
// Passed to GetMatch for the block text before it is split, so it bounds that text and not a
// single block.
constexpr std::size_t kBlockTextLimit = 1000;
constexpr std::size_t kExtraLimit = 8000;

// A field added here is extracted and checked without further code, but its column must match the
// one Engine.cpp loads the template from.
constexpr FieldRule kFieldRules[] = {
    {&TCompany::contact, &TEngine::contactTemplate, 30, "ComLxr"},
    {&TCompany::position, &TEngine::positionTemplate, 50, "ComZW"},
    {&TCompany::scope, &TEngine::scopeTemplate, 150, "ComJYFW"},
    {&TCompany::tel, &TEngine::telTemplate, 50, "ComTel"},
    {&TCompany::fax, &TEngine::faxTemplate, 50, "ComFax"},
    {&TCompany::address, &TEngine::addressTemplate, 255, "ComAddress"},
    {&TCompany::mobile, &TEngine::mobileTemplate, 30, "commobile"},
    {&TCompany::email, &TEngine::emailTemplate, 150, "ComEmail"},
    {&TCompany::homePage, &TEngine::homePageTemplate, 200, "ComUrl"},
    {&TCompany::postcode, &TEngine::postcodeTemplate, 10, "ComPostCode"},
    {&TCompany::intro, &TEngine::introTemplate, 8000, "jj"},
};

// Text before and after the first occurrence of the marker (the whole text and
// nothing when it is absent).
std::pair<std::string, std::string> CutAt(const std::string& text, std::string_view marker,
                                          bool& found) {
    // The second byte of a GBK character can equal "^" or "|", so a plain byte search could cut a
    // character in half.
    const std::size_t at = GbkFind(text, marker);
    found = at != std::string::npos;
    if (!found) {
        return {text, std::string()};
    }
    return {text.substr(0, at), text.substr(at + marker.size())};
}

// The link of one extra-page template: its first match only. Throws
// RegexError for an expression that does not compile.
std::string ExtraPageLink(const std::string& linkTemplate, const std::string& page) {
    bool hasAddress = false;
    // With "^" the link is built from the first group: "id=([0-9]+)^/contact?id=(ID)" on a page
    // containing "id=42" captures 42 and gives "/contact?id=42". Without "^" the whole match is
    // the link.
    auto [expression, address] = CutAt(linkTemplate, "^", hasAddress);
    RegexScan scan(expression, page);
    // No match gives an empty link, which AppendExtraPages skips without a download.
    if (!scan.Next()) {
        return {};
    }
    if (!hasAddress) {
        return CleanLink(scan.Group(0));
    }
    return ReplaceAll(address, "(ID)", CleanLink(scan.Group(1)));
}

void AppendExtraPages(const std::string& linkTemplates, const std::string& sUrl,
                      const std::string& sHtml, const ExtraPageFetch& fetch, std::string& text) {
    // Links are looked up in the page as fetched, not in the growing text, so an extra page cannot
    // lead to further ones. An exception from the fetch ends the whole extraction.
    for (const std::string& linkTemplate : SplitText(linkTemplates, "||")) {
        const std::string link = ExtraPageLink(linkTemplate, sHtml);
        if (!link.empty()) {
            text += fetch(ResolveLink(sUrl, link));
        }
    }
}

// Block mode: "A(SPLIT)S||N" reads the block text with template A, splits it at S and takes the
// name from template N. Without "||N" the name comes from the blocks, under block number "0".
void ExtractBlocks(const std::string& text, const std::string& blockPart, TCompany& company,
                   const TEngine& engine) {
    bool found = false;
    auto [blockTemplate, separator] = CutAt(blockPart, "(SPLIT)", found);
    bool hasNameTemplate = false;
    auto [blockSeparator, nameTemplate] = CutAt(separator, "||", hasNameTemplate);
    const std::vector<std::string> blocks =
        SplitText(GetMatch(text, blockTemplate, kBlockTextLimit), blockSeparator);
    // A name template of its own is matched against the whole text, so the name may stand outside
    // the blocks.
    company.name = hasNameTemplate ? GetMatch(text, nameTemplate, kBlockNameLimit)
                                   : GetMatchMB3(blocks, "0", kBlockNameLimit);
    for (const FieldRule& rule : kFieldRules) {
        // In this mode the engine's field template holds a block number instead of an expression.
        company.*rule.value = GetMatchMB3(blocks, engine.*rule.pattern, rule.limit);
    }
}

void ExtractFields(const std::string& text, const std::string& nameTemplate, TCompany& company,
                   const TEngine& engine) {
    company.name = GetMatch(text, nameTemplate, kNameLimit);
    for (const FieldRule& rule : kFieldRules) {
        company.*rule.value = GetMatch(text, engine.*rule.pattern, rule.limit);
    }
}

void Extract(const std::string& sUrl, const std::string& sHtml, const TEngine& engine,
             const ExtraPageFetch& fetchExtraPage, TCompany& company) {
    std::string text = engine.CompanyPagesUtf8() ? Utf8ToGbk(sHtml) : sHtml;
    bool hasExtraPages = false;
    // "$$" has to be cut off first because "||" is used on both sides of it: between link
    // templates before it, and ahead of the block mode's name template after it.
    auto [extraPart, nameTemplate] = CutAt(engine.nameTemplate, "$$", hasExtraPages);
    if (hasExtraPages) {
        AppendExtraPages(extraPart, sUrl, sHtml, fetchExtraPage, text);
    } else {
        // Without the marker CutAt returns the whole text as the first part and leaves the second
        // empty, so the name template is restored here.
        nameTemplate = engine.nameTemplate;
    }
    if (GbkFind(nameTemplate, "(SPLIT)") != std::string::npos) {
        ExtractBlocks(text, nameTemplate, company, engine);
    } else {
        ExtractFields(text, nameTemplate, company, engine);
    }
    // A home page for which CheckUrl returns nothing is dropped, so the field holds either an
    // accepted address or no text.
    if (CheckUrl(company.homePage).empty()) {
        company.homePage.clear();
    }
    for (std::size_t i = 0; i < company.extras.size(); ++i) {
        company.extras[i] = GetMatch(text, engine.extraTemplates[i], kExtraLimit);
    }
}

void AddProblem(std::vector<std::string>& problems, const std::string& column,
                const std::string& fieldTemplate) {
    if (const auto problem = TemplateProblem(fieldTemplate)) {
        problems.push_back(column + ": " + *problem);
    }
}

} // namespace

std::vector<std::string> TemplateProblems(const TEngine& engine) {
    std::vector<std::string> problems;
    bool hasExtraPages = false;
    auto [extraPart, nameTemplate] = CutAt(engine.nameTemplate, "$$", hasExtraPages);
    if (hasExtraPages) {
        for (const std::string& linkTemplate : SplitText(extraPart, "||")) {
            bool hasAddress = false;
            // Only the part before "^" is an expression; the address after it is plain text with
            // "(ID)" in it.
            AddProblem(problems, "ComName", CutAt(linkTemplate, "^", hasAddress).first);
        }
    } else {
        nameTemplate = engine.nameTemplate;
    }
    bool blockMode = false;
    auto [blockTemplate, separator] = CutAt(nameTemplate, "(SPLIT)", blockMode);
    if (blockMode) {
        // The other fields of block mode are block numbers, not expressions.
        bool hasNameTemplate = false;
        AddProblem(problems, "ComName", blockTemplate);
        AddProblem(problems, "ComName", CutAt(separator, "||", hasNameTemplate).second);
        return problems;
    }
    AddProblem(problems, "ComName", nameTemplate);
    for (const FieldRule& rule : kFieldRules) {
        AddProblem(problems, rule.column, engine.*rule.pattern);
    }
    for (std::size_t i = 0; i < engine.extraTemplates.size(); ++i) {
        AddProblem(problems, "cs" + std::to_string(i + 1), engine.extraTemplates[i]);
    }
    return problems;
}

TCompany GetCompany(const std::string& sUrl, const std::string& sHtml, const TEngine& engine,
                    const ExtraPageFetch& fetchExtraPage) {
    // Declared outside the try so that fields already filled survive an exception. A failing extra
    // page leaves the record empty, since no field has been read by then.
    TCompany company;
    try {
        Extract(sUrl, sHtml, engine, fetchExtraPage, company);
    } catch (const std::exception& error) {
        DebugLog("GetCompany " + sUrl + ": " + error.what());
    }
    return company;
}

} // namespace corvane::collect
