/*
 * Fills the empty page count and field templates of an engine by reading its live pages.
 * AutoSetEngine fetches the list page, takes the page count from it, follows its first company
 * link and passes the page with each row's label words to DeriveKeywordTemplate. That finds a
 * label, locates the value after it and returns the stretch from label to value as an escaped
 * expression with the value as a group. The order matters, since the list page gives the company
 * address and one buffer holds both pages in turn.
 */
#include "engines/AutoSetting.h"

#include "base/DebugLog.h"
#include "engines/PageEncoding.h"
#include "engines/TemplateEscape.h"
#include "engines/TemplateTest.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TextClean.h"
#include "templates/UrlTemplate.h"

namespace corvane::engines {
namespace {

constexpr std::size_t kPlainTextReach = 10;
constexpr std::size_t kTagLookBack = 8;
constexpr std::size_t kCloseTagBytes = 4; // "<" and three more, as in "</td"
constexpr std::size_t kMaxPiece = 500;
constexpr std::size_t kMinWalkValue = 3;

std::string ValueGroup(std::string_view value) {
    return ValuePattern(WordBreaks(value) > 0 ? 1 : 0);
}

// The template of the text [0, end) with the value at [valueStart, +size) as a group.
std::string PieceTemplate(std::string_view text, std::size_t valueStart, std::string_view value,
                          std::size_t end) {
    // For the text "Tel:0571<" with the value at 4 and end 9, the result is the literal "Tel:", a
    // group for the number and the literal "<".
    return RegexLiteral(text.substr(0, valueStart)) + ValueGroup(value) +
           RegexLiteral(text.substr(valueStart + value.size(), end - valueStart - value.size()));
}

// Counts the bytes of the marks at the start, in whatever order and number they come: ": &nbsp;"
// gives 8. The loop ends with a round in which no mark fits.
std::size_t LeadingLabelMarks(std::string_view text) {
    static const std::string fullWidthColon = Utf8ToGbk("：");
    std::size_t at = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (std::string_view mark : {std::string_view(":"), std::string_view(fullWidthColon),
                                      std::string_view(" "), std::string_view("&nbsp;")}) {
            if (text.substr(at).starts_with(mark)) {
                at += mark.size();
                moved = true;
            }
        }
    }
    return at;
}

// The value between the label and the next "<" ("电话：0571-1<").
std::string InlineValueTemplate(std::string_view text, std::size_t labelSize, std::size_t lt) {
    const std::string_view raw = text.substr(labelSize, lt - labelSize);
    // One byte or none is no value; the empty result sends the caller on to WalkTags, which looks
    // behind the following tags.
    if (RemoveLabelMarks(raw).size() <= 1) {
        return {};
    }
    const std::size_t lead = LeadingLabelMarks(raw);
    const std::string value = TrimControl(raw.substr(lead));
    return PieceTemplate(text, labelSize + lead, value, lt + 1);
}

enum class WalkOutcome { Template, Option, Nothing };

// The first text of more than two bytes after a tag: its template, or where
// a drop-down option stood in the way.
WalkOutcome WalkTags(std::string_view text, std::string& found, std::size_t& resumeAt) {
    // Each round reads the text between a ">" and the next "<". When it is shorter than three
    // bytes, the search goes on from that "<", so the gaps between the tags of neighbouring table
    // cells are passed over until real text comes.
    for (std::size_t pos = 0;;) {
        const std::size_t gt = text.find('>', pos);
        const std::size_t lt = gt == std::string_view::npos ? gt : text.find('<', gt + 1);
        if (lt == std::string_view::npos) {
            return WalkOutcome::Nothing;
        }
        const std::string_view between = text.substr(gt + 1, lt - gt - 1);
        const std::string value = TrimControl(between);
        if (value.size() < kMinWalkValue) {
            pos = lt;
            continue;
        }
        // The piece takes four bytes from the "<" on, or fewer at the end of the text, so the
        // template also fixes the start of the tag that follows the value.
        const std::size_t end = std::min(text.size(), lt + kCloseTagBytes);
        // An option closed before this point means the label stood in a drop-down list. resumeAt
        // lets the caller search again from the text behind this ">".
        if (GbkFind(text.substr(0, end), "</option>") != std::string_view::npos) {
            resumeAt = gt + 1;
            return WalkOutcome::Option;
        }
        if (end > kMaxPiece) {
            return WalkOutcome::Nothing; // too far from its label to be its value
        }
        const std::size_t valueStart = gt + 1 + between.find(value);
        found = PieceTemplate(text, valueStart, value, end);
        return WalkOutcome::Template;
    }
}

// A label counts only near a tag: when it starts within the first ten bytes of the text or has a
// ">" in the eight bytes before it. Words in the middle of running text are left out this way.
bool FollowsTag(std::string_view page, std::size_t at) {
    if (at < kPlainTextReach) {
        return true;
    }
    return page.substr(at - kTagLookBack, kTagLookBack).find('>') != std::string_view::npos;
}

// The list page's first company page address, or empty.
std::string FirstCompanyLink(const std::string& listPage, const std::string& listTemplate,
                             const std::string& listAddress) {
    // Without "||" the whole template is the pattern and the whole match is the link. With it, the
    // part behind is a link form: "/show-(ID).html" and a group 1 of "57" give "/show-57.html".
    const std::size_t bar = GbkFind(listTemplate, "||");
    const std::string pattern = listTemplate.substr(0, bar);
    const std::string linkForm = bar == std::string::npos ? "" : listTemplate.substr(bar + 2);
    RegexScan scan(pattern, listPage);
    if (!scan.Next()) {
        return {};
    }
    const std::string link = linkForm.empty()
                                 ? CleanLink(scan.Group(0))
                                 : ReplaceAll(linkForm, "(ID)", CleanLink(scan.Group(1)));
    return ResolveLink(listAddress, link);
}

bool ListPagesUtf8(int encoding, std::string_view page) {
    return encoding == 1 || encoding == 2 ||
           (encoding == kLastEncoding && CharsetOf(page) == PageCharset::Utf8);
}

} // namespace

std::string DeriveKeywordTemplate(std::string_view page, const std::vector<std::string>& keywords) {
    std::string_view text = page;
    // Words are tried in the given order and the first that gives a template wins. After an option
    // the text is cut and all words are tried again from the first; each cut removes at least one
    // byte, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        for (const std::string& keyword : keywords) {
            const std::size_t at = GbkFind(text, keyword);
            if (at == std::string_view::npos || !FollowsTag(text, at)) {
                continue;
            }
            const std::string_view rest = text.substr(at);
            const std::size_t lt = rest.find('<');
            if (lt != std::string_view::npos) {
                // The value beside the label has to be tried first, because WalkTags would pass
                // over it and take text from behind a later tag.
                std::string inlineTemplate = InlineValueTemplate(rest, keyword.size(), lt);
                if (!inlineTemplate.empty()) {
                    return inlineTemplate;
                }
            }
            std::string found;
            std::size_t resumeAt = 0;
            const WalkOutcome outcome = WalkTags(rest, found, resumeAt);
            if (outcome == WalkOutcome::Template) {
                return found;
            }
            if (outcome == WalkOutcome::Option) {
                text = rest.substr(resumeAt);
                again = true;
                break;
            }
        }
    }
    return {};
}

std::optional<int> PageCountFromPatterns(std::string_view page, std::string_view patterns) {
    for (const std::string& pattern : SplitText(patterns, ",")) {
        if (pattern.empty()) {
            continue;
        }
        // The try stands inside the loop, so an expression that raises RegexError is logged and
        // the next one still gets its turn.
        try {
            RegexScan scan(pattern, page);
            if (scan.Next()) {
                return DigitsToInt(scan.Group(1));
            }
        } catch (const RegexError& error) {
            DebugLog("maxpagecs " + pattern + ": " + error.what());
        }
    }
    return std::nullopt;
}

AutoSetResult AutoSetEngine(const EditorEngine& engine, const std::vector<TCom>& rows,
                            std::string_view maxPageCountPatterns, const PageFetch& fetch) {
    AutoSetResult result{std::nullopt, engine.pageCount, engine.fieldTemplates};
    // Gives each row a template slot, so that index k below is valid in both lists.
    result.fieldTemplates.resize(rows.size());
    if (TrimControl(engine.listUrl).empty()) {
        result.problem = {Utf8ToGbk("企业列表页面不能为空，请重新输入"), EditorControl::ListUrl};
        return result;
    }
    if (TrimControl(engine.listTemplate).empty()) {
        result.problem = {Utf8ToGbk("企业页面不能为空，请重新输入"), EditorControl::ListTemplate};
        return result;
    }
    // Only whether the category page has text matters here; its content is not used. When it is
    // empty, the result goes back unfilled and without a problem.
    if (!TrimControl(engine.indexUrl).empty() &&
        fetch.plain(TrimControl(engine.indexUrl)).empty()) {
        return result;
    }
    try {
        // The box can hold several URL templates joined by "^"; the first one is used, as page 1.
        const std::string listAddress =
            BuildPageUrl(SplitText(TrimControl(engine.listUrl), "^").front(), 1);
        std::string page =
            engine.referer ? fetch.withReferer(listAddress) : fetch.plain(listAddress);
        if (ListPagesUtf8(engine.encoding, page)) {
            page = Utf8ToGbk(page);
        }
        if (TrimControl(result.pageCount).empty()) {
            if (const auto count = PageCountFromPatterns(page, maxPageCountPatterns)) {
                result.pageCount = std::to_string(*count);
            }
        }
        const std::string companyLink =
            page.empty() ? std::string() : FirstCompanyLink(page, engine.listTemplate, listAddress);
        if (!companyLink.empty()) {
            page = FetchCompanyPage(engine, companyLink, fetch);
        }
        for (std::size_t k = 0; k < rows.size() && !page.empty(); ++k) {
            if (TrimControl(result.fieldTemplates[k]).empty()) {
                result.fieldTemplates[k] = DeriveKeywordTemplate(page, SplitWords(rows[k].keyword));
            }
        }
    } catch (const std::exception& error) {
        // result lives outside the try block, so whatever was filled before the exception is still
        // returned.
        DebugLog(std::string("automatic setting: ") + error.what());
    }
    return result;
}

} // namespace corvane::engines
