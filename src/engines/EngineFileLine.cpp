/*
 * Turns an engine record into one caret-separated line and back, and cuts file content into such
 * lines. VisitTextFields holds the positions of the text fields for both directions, while numbers
 * and flags are handled beside it. Formatting protects each field, joins them and then escapes the
 * line; parsing splits first and unescapes each field afterwards, because unescaping can bring
 * carets back. ParseEngineFileLine accepts a line only if EngineFileLineProblem finds nothing
 * wrong with it.
 */
#include "engines/EngineFileLine.h"

#include "engines/EngineEscapes.h"

#include <charconv>
#include <cstdint>

namespace corvane::engines {
namespace {

// Field templates pass through ExpandLineCodes when an engine is loaded; the
// list template, list URL, cookie and page parameter are used as stored.
enum class LineCodes { Expanded, AsStored };

// Record is const when formatting and mutable when parsing, so one list serves both and their
// positions cannot drift apart. Positions 14, 18, 19 and 26 are left out because those members are
// numbers or flags.
template <typename Record, typename Visit> void VisitTextFields(Record& r, Visit&& visit) {
    visit(0, r.name, LineCodes::AsStored);
    visit(1, r.listTemplate, LineCodes::AsStored);
    visit(2, r.listUrl, LineCodes::AsStored);
    visit(3, r.comName, LineCodes::Expanded);
    visit(4, r.comLxr, LineCodes::Expanded);
    visit(5, r.comZw, LineCodes::Expanded);
    visit(6, r.comJyfw, LineCodes::Expanded);
    visit(7, r.comTel, LineCodes::Expanded);
    visit(8, r.comFax, LineCodes::Expanded);
    visit(9, r.comAddress, LineCodes::Expanded);
    visit(10, r.comPostCode, LineCodes::Expanded);
    visit(11, r.comEmail, LineCodes::Expanded);
    visit(12, r.comUrl, LineCodes::Expanded);
    visit(13, r.jj, LineCodes::Expanded);
    visit(15, r.comMobile, LineCodes::Expanded);
    visit(16, r.cookie, LineCodes::AsStored);
    visit(17, r.pageCs, LineCodes::AsStored);
    // extra[0] to extra[5] take positions 20 to 25; one more entry would collide with
    // kPageNoRefererField at 26.
    for (std::size_t i = 0; i < r.extra.size(); ++i) {
        visit(20 + i, r.extra[i], LineCodes::Expanded);
    }
}

constexpr std::size_t kPageCountField = 14;
constexpr std::size_t kRefererField = 18;
constexpr std::size_t kEncodingField = 19;
constexpr std::size_t kPageNoRefererField = 26;

// The format has no escape for a CR without LF, and the reader would break the
// line there. In a field template it is written as the "#13" code the engine
// list expands again on load; elsewhere it becomes a CR LF line break.
std::string ProtectLoneCr(std::string_view value, LineCodes codes) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A CR at the very end of the value counts as lone too. In a field template, "a", CR, "b"
        // becomes "a#13b".
        const bool loneCr = value[i] == '\r' && (i + 1 == value.size() || value[i + 1] != '\n');
        if (!loneCr) {
            out += value[i];
        } else if (codes == LineCodes::Expanded) {
            out += "#13";
        } else {
            out += "\r\n";
        }
    }
    return out;
}

// Empty fields between carets are kept but an empty last one is not: "a^^b" gives three fields and
// "a^b^" two. The views point into `line`, which must outlive them.
std::vector<std::string_view> SplitAtCarets(std::string_view line) {
    std::vector<std::string_view> fields;
    if (line.empty()) {
        return fields;
    }
    std::size_t start = 0;
    for (std::size_t pos = line.find('^'); pos != std::string_view::npos;
         pos = line.find('^', start)) {
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
    }
    if (start < line.size()) {
        fields.push_back(line.substr(start));
    }
    return fields;
}

// GBK text holds no NUL; UTF-16 text does, and UTF-8 mostly breaks the pairs.
bool IsWellFormedGbk(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0x00) {
            return false;
        }
        if (lead < 0x80) {
            continue;
        }
        // These bytes cannot start a pair, or have no partner left. The UTF-8 bytes E4 B8 AD fail
        // here: E4 B8 passes as a pair, then AD stands alone at the end.
        if (lead == 0x80 || lead == 0xFF || i + 1 == text.size()) {
            return false;
        }
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string FormatEngineFileLine(const EngineFileRecord& record) {
    std::array<std::string, kEngineFileFieldCount> fields;
    VisitTextFields(record, [&](std::size_t index, const std::string& value, LineCodes codes) {
        // Carets are taken out of the values before the fields are joined, so the carets in the
        // finished line are separators only.
        fields[index] = CaretToFormFeed(ProtectLoneCr(value, codes));
    });
    fields[kPageCountField] = std::to_string(record.pageCount);
    fields[kRefererField].assign(1, record.referer ? '1' : '0');
    fields[kEncodingField] = std::to_string(record.encoding);
    fields[kPageNoRefererField].assign(1, record.pageNoReferer ? '1' : '0');

    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += '^';
        }
        line += fields[i];
    }
    // One pass over the joined line is enough, since the separators, digits and flags contain
    // nothing that it changes.
    return EscapeLineBreaks(line);
}

std::string EngineFileLineProblem(std::string_view line) {
    const std::vector<std::string_view> fields = SplitAtCarets(line);
    if (fields.size() < 3) {
        return "only " + std::to_string(fields.size()) +
               " field(s) separated by \"^\"; an engine line has 27 (at least 3)";
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each field is checked on its own, so a lead byte at its end fails instead of pairing
        // with the separator. The reported field number counts from 1.
        if (!IsWellFormedGbk(fields[i])) {
            return "field " + std::to_string(i + 1) +
                   " is not GBK text (a NUL byte, or a file saved in another encoding)";
        }
    }
    return {};
}

std::optional<EngineFileRecord> ParseEngineFileLine(std::string_view line) {
    if (!EngineFileLineProblem(line).empty()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = SplitAtCarets(line);
    // Lines with fewer fields are accepted. A missing position reads as empty, which gives an
    // empty text, a false flag, and 1 for the page count or encoding through ReadDigitsOnly.
    const auto field = [&](std::size_t index) {
        return index < fields.size() ? fields[index] : std::string_view();
    };
    EngineFileRecord record;
    // The LineCodes argument is ignored here, so a "#13" written by ProtectLoneCr stays as "#13"
    // in the record.
    VisitTextFields(record, [&](std::size_t index, std::string& value, LineCodes) {
        value = UnescapeEngineField(field(index));
    });
    record.pageCount = ReadDigitsOnly(field(kPageCountField));
    record.referer = field(kRefererField) == "1";
    record.encoding = ReadDigitsOnly(field(kEncodingField));
    record.pageNoReferer = field(kPageNoRefererField) == "1";
    return record;
}

// CR LF, CR and LF each end a line. Blank lines come back as empty views, but a break at the very
// end adds none: "a", LF, LF, "b", LF gives "a", an empty line and "b". The views point into
// `content`.
std::vector<std::string_view> SplitEngineFileLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        // Without this test a CR LF pair would count as two breaks and add an empty line after
        // each real one.
        const bool crLf =
            content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

// Joins the digits found anywhere in the text, so "1a2" gives 12 and "-5" gives 5. A text without
// digits, or a number above 2147483647, gives 1.
int ReadDigitsOnly(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        return 1;
    }
    return value;
}

} // namespace corvane::engines
