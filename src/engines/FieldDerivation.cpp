/*
 * Finds field templates by comparing two company pages of one site: text equal on both is taken as
 * fixed page matter, text that differs as a value. Both pages are cut into texts with their
 * offsets. The label pass looks for a row's keyword on page A, finds the same label on page B and
 * builds a template around the value on page A. Rows it leaves empty can then be repaired from
 * words a value itself is likely to contain, and such a template must match page B before it is
 * stored.
 */
#include "engines/FieldDerivation.h"

#include "base/DebugLog.h"
#include "engines/HtmlTokenizer.h"
#include "engines/TemplateEscape.h"
#include "templates/GbkCodec.h"
#include "templates/Regex.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <optional>

namespace corvane::engines {
namespace {

constexpr std::size_t kTextLimit = 100000;
// In bytes, after trimming: a shorter rest after the colon counts as no value.
constexpr std::size_t kMinInlineValue = 3;
constexpr std::size_t kRepairMinLength = 5;
constexpr std::size_t kFollowingBytes = 4;
constexpr std::size_t kRepairContext = 6;
// Stops at quotes, angle brackets and white space, so a match cannot leave the attribute.
constexpr std::string_view kAnyAttributeText = "[^\"'<>\\s]*";

// A text of a page and where it stands.
struct PageText {
    std::string_view text;
    std::size_t offset = 0;
};

bool IsLineBreak(std::string_view text) {
    return text == "\r\n" || text == "\n" || text == "\r";
}

// Line breaks are dropped, and so is a text containing "function", as script code often does.
std::vector<PageText> TextsOf(const std::vector<HtmlItem>& items) {
    std::vector<PageText> texts;
    for (const HtmlItem& item : items) {
        if (item.kind == HtmlItemKind::Text && !IsLineBreak(item.text) &&
            item.text.find("function") == std::string_view::npos) {
            texts.push_back({item.text, item.offset});
        }
    }
    return texts;
}

bool IsBlankText(std::string_view text) {
    return ReplaceAll(TrimControl(text), " ", "").empty();
}

// The index of the first non-blank text after `from`, or nullopt.
std::optional<std::size_t> NextFilled(const std::vector<PageText>& texts, std::size_t from) {
    for (std::size_t i = from + 1; i < texts.size(); ++i) {
        if (!IsBlankText(texts[i].text)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string KeywordForm(std::string_view text) {
    static const std::string fullWidthSpace = Utf8ToGbk("　");
    return ReplaceAll(ReplaceAll(CleanValue(text, kTextLimit), " ", ""), fullWidthSpace, "");
}

std::optional<std::size_t> RowOfLabel(std::string_view text, const std::vector<TCom>& rows) {
    const std::string form = KeywordForm(text);
    // The order of the rows decides when a text contains keywords of several: the first row wins.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (ContainsAnyWord(form, SplitWords(rows[k].keyword))) {
            return k;
        }
    }
    return std::nullopt;
}

// A label text with its value after a colon ("电话：0571-1234"): the length
// of the label part, colon included; nullopt when the value stands alone.
std::optional<std::size_t> InlineLabelLength(std::string_view text) {
    static const std::string fullWidthColon = Utf8ToGbk("：");
    // The first colon of either kind: "网址：http://..." has its label before the full-width one.
    std::size_t at = GbkFind(text, ":");
    std::size_t colonSize = 1;
    const std::size_t fullWidth = GbkFind(text, fullWidthColon);
    // npos is the largest value, so this also works when only one kind of colon occurs.
    if (fullWidth < at) {
        at = fullWidth;
        colonSize = fullWidthColon.size();
    }
    if (at == std::string_view::npos || at == 0 ||
        TrimControl(text.substr(at + colonSize)).size() < kMinInlineValue) {
        return std::nullopt;
    }
    // For "电话：0571-1234" in GBK the colon is at 4 and takes two bytes, so the result is 6.
    return at + colonSize;
}

std::size_t LeadingBlanks(std::string_view text) {
    std::size_t i = 0;
    // Without the unsigned cast a GBK byte from 0x80 up could be negative and count as blank.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    return i;
}

// The text before a value as a regular expression. Where the value itself
// stands in it (a mailto: or href of the value) any attribute text is
// allowed, so the template fits every company, not only this one.
std::string LiteralBefore(std::string_view before, std::string_view value) {
    std::string pattern;
    std::size_t from = 0;
    // An empty value ends the loop at once, as from would not advance. With value 88, the text
    // x88y becomes x, the attribute pattern, y.
    for (std::size_t at = GbkFind(before, value); at != std::string_view::npos && !value.empty();
         at = GbkFind(before, value, from)) {
        pattern += RegexLiteral(before.substr(from, at - from));
        pattern += kAnyAttributeText;
        from = at + value.size();
    }
    return pattern + RegexLiteral(before.substr(from));
}

// The template that takes the value at [valueStart, valueStart + value.size())
// of the page after the label starting at labelStart.
std::string TemplateAt(std::string_view page, std::size_t labelStart, std::size_t valueStart,
                       std::string_view value) {
    const std::size_t valueEnd = valueStart + value.size();
    const std::string_view before = page.substr(labelStart, valueStart - labelStart);
    const std::string_view rest = page.substr(valueEnd);
    const std::string_view after = rest.substr(0, GbkBoundaryAtOrBefore(rest, kFollowingBytes));
    const std::string valuePattern = ValuePattern(WordBreaks(value));
    // This pattern marks a template made of plain delimiters, so nothing is escaped. An empty
    // return tells StoreIfAny to leave the row open.
    if (valuePattern == "(:SP:)") {
        // A delimiter pair takes its two texts literally.
        if (GbkFind(before, "||") != std::string_view::npos || after.empty()) {
            return {};
        }
        return std::string(before) + valuePattern + std::string(after);
    }
    return LiteralBefore(before, value) + valuePattern + RegexLiteral(after);
}

class Derivation {
public:
    // Members are initialized in declaration order: pages, items, then texts, which are built from
    // the items. An empty entry in templates_ means the row is still open.
    Derivation(std::string_view pageA, std::string_view pageB, const std::vector<TCom>& rows,
               const LogLine& log)
        : pageA_(pageA), pageB_(pageB), itemsA_(TokenizeHtml(pageA)), itemsB_(TokenizeHtml(pageB)),
          textsA_(TextsOf(itemsA_)), textsB_(TextsOf(itemsB_)), rows_(rows),
          templates_(rows.size()), log_(log) {}

    void FromLabels() {
        for (std::size_t i = 0; i < textsA_.size(); ++i) {
            const auto row = RowOfLabel(textsA_[i].text, rows_);
            // The first text that yields a template settles the row; after a failed try a later
            // text with the same keyword gets its turn.
            if (row && templates_[*row].empty()) {
                TryLabel(i, *row);
            }
        }
        Log("模板匹配完成!");
    }

    // Works without a label: the value is recognized by a word in it and must not occur as a text
    // on page B, which would mark it as fixed.
    void Repair(std::size_t row, const std::vector<std::string>& words) {
        if (row >= templates_.size() || !templates_[row].empty()) {
            return;
        }
        Log("正在修补匹配模板" + std::to_string(row) + "!");
        for (std::size_t i = 2; i < textsA_.size(); ++i) {
            const std::string text = TrimControl(textsA_[i].text);
            if (!ContainsAnyWord(text, words) || text.size() <= kRepairMinLength ||
                OccursInB(textsA_[i].text) || WordBreaks(text) >= 2) {
                continue;
            }
            if (RepairFrom(row, text)) {
                return;
            }
        }
        Log("模板" + std::to_string(row) + "匹配失败!");
    }

    std::vector<std::string> Result() { return std::move(templates_); }

private:
    void Log(const std::string& utf8) const {
        if (log_) {
            log_(Utf8ToGbk(utf8));
        }
    }

    void Store(std::size_t row, std::string fieldTemplate) {
        templates_[row] = std::move(fieldTemplate);
        Log("模板" + std::to_string(row) + "匹配成功!");
    }

    void StoreIfAny(std::size_t row, std::string fieldTemplate) {
        if (!fieldTemplate.empty()) {
            Store(row, std::move(fieldTemplate));
        }
    }

    // The text of page B that starts with the label at the same rank as text
    // i among the texts of page A that do ("公司简介" of a menu and of the
    // company both start with it). Never the first text of page B.
    std::optional<std::size_t> LabelInB(std::string_view label, std::size_t i) const {
        // With two such texts before i, the third match on page B is wanted; if B has only two,
        // the first one is returned.
        std::size_t rank = 0;
        for (std::size_t k = 0; k < i; ++k) {
            rank += TrimControl(textsA_[k].text).starts_with(label) ? 1 : 0;
        }
        std::optional<std::size_t> first;
        for (std::size_t j = 1; j < textsB_.size(); ++j) {
            if (!TrimControl(textsB_[j].text).starts_with(label)) {
                continue;
            }
            if (rank == 0) {
                return j;
            }
            --rank;
            first = first.value_or(j);
        }
        return first;
    }

    bool OccursInB(std::string_view text) const {
        return std::any_of(textsB_.begin(), textsB_.end(),
                           [text](const PageText& b) { return b.text == text; });
    }

    // Builds a template from one label and its value, which stands either behind a colon in the
    // same text or in the next non-blank text. If the label is missing on page B or the value is
    // the same there, the row stays open.
    void TryLabel(std::size_t i, std::size_t row) {
        const PageText& labelText = textsA_[i];
        const std::size_t labelStart = labelText.offset + LeadingBlanks(labelText.text);
        const auto inlineLength = InlineLabelLength(labelText.text);
        // Without an inline value npos takes the whole text as label; with one, the label includes
        // its colon.
        const std::string label =
            TrimControl(labelText.text.substr(0, inlineLength.value_or(npos)));
        const auto j = LabelInB(label, i);
        if (!j) {
            return;
        }
        if (inlineLength) {
            // Label and value in one text: the two whole texts are compared.
            if (TrimControl(labelText.text) == TrimControl(textsB_[*j].text)) {
                return;
            }
            const std::string_view rest = labelText.text.substr(*inlineLength);
            // Text at offset 100, label part of 6 bytes, one blank: the value starts at 107.
            const std::size_t valueStart = labelText.offset + *inlineLength + LeadingBlanks(rest);
            StoreIfAny(row, TemplateAt(pageA_, labelStart, valueStart, TrimControl(rest)));
            return;
        }
        const auto a = NextFilled(textsA_, i);
        const auto b = NextFilled(textsB_, *j);
        if (!a || !b) {
            return;
        }
        const std::string value = TrimControl(textsA_[*a].text);
        if (value == TrimControl(textsB_[*b].text)) {
            return;
        }
        const std::size_t valueStart = textsA_[*a].offset + LeadingBlanks(textsA_[*a].text);
        StoreIfAny(row, TemplateAt(pageA_, labelStart, valueStart, value));
    }

    // Tries each place where the text occurs on page A, with a few bytes of context on both sides,
    // until one pattern also finds a value on page B.
    bool RepairFrom(std::size_t row, const std::string& text) {
        const std::string valuePattern = ValuePattern(WordBreaks(text));
        for (std::size_t at = GbkFind(pageA_, text); at != std::string_view::npos;
             at = GbkFind(pageA_, text, at + text.size())) {
            // For a text at 100 this is 94, or less if 94 falls inside a two-byte character;
            // within the first six bytes of the page it is 0.
            const std::size_t from =
                GbkBoundaryAtOrBefore(pageA_, at >= kRepairContext ? at - kRepairContext : 0);
            const std::string_view rest = pageA_.substr(at + text.size());
            const std::string fieldTemplate =
                RegexLiteral(pageA_.substr(from, at - from)) + valuePattern +
                RegexLiteral(rest.substr(0, GbkBoundaryAtOrBefore(rest, kRepairContext)));
            try {
                const std::string found = MatchAllGroup1(pageB_, fieldTemplate);
                if (!found.empty() && GbkFind(found, "^") == std::string::npos) {
                    Store(row, fieldTemplate);
                    return true;
                }
            } catch (const RegexError& error) {
                // A pattern that fails as a regular expression rules out this occurrence only.
                DebugLog(std::string("wizard repair template: ") + error.what());
            }
        }
        return false;
    }

    static constexpr std::size_t npos = std::string_view::npos;

    // Views, not copies: both pages have to outlive the object.
    std::string_view pageA_;
    std::string_view pageB_;
    std::vector<HtmlItem> itemsA_;
    std::vector<HtmlItem> itemsB_;
    std::vector<PageText> textsA_;
    std::vector<PageText> textsB_;
    const std::vector<TCom>& rows_;
    std::vector<std::string> templates_;
    const LogLine& log_;
};

} // namespace

std::vector<std::string> DeriveFieldTemplates(std::string_view pageA, std::string_view pageB,
                                              const std::vector<TCom>& rows,
                                              const RepairWords& repairWords, const LogLine& log) {
    Derivation derivation(pageA, pageB, rows, log);
    derivation.FromLabels();
    // Runs after the label pass because Repair skips rows that already have a template. There may
    // be more word lists than rows; Repair ignores the surplus.
    for (std::size_t row = 0; row < repairWords.size(); ++row) {
        derivation.Repair(row, repairWords[row]);
    }
    return derivation.Result();
}

} // namespace corvane::engines
