/*
 * Replaces line breaks, spaces and carets in engine text with single control bytes and turns them
 * back, and expands written line codes. The public functions are chains of ReplaceAll passes,
 * whose order matters where one pattern contains another.
 */
#include "engines/EngineEscapes.h"

namespace corvane {
namespace {

// Scans from left to right and does not search inserted text again. `from` must not be empty, or
// the search would match at the same place forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

constexpr std::string_view kEscapedCrLf = "\x1E";
constexpr std::string_view kEscapedLf = "\x1F";
constexpr std::string_view kEscapedSpace = "\x14";
constexpr std::string_view kFormFeed = "\x0C";

} // namespace

std::string EscapeLineBreaks(std::string_view text) {
    // CR LF has to go first: if LF did, the pair would become a lone CR followed by 0x1F.
    const std::string noCrLf = ReplaceAll(text, "\r\n", kEscapedCrLf);
    const std::string noLf = ReplaceAll(noCrLf, "\n", kEscapedLf);
    return ReplaceAll(noLf, " ", kEscapedSpace);
}

std::string UnescapeLineBreaks(std::string_view text) {
    const std::string crLf = ReplaceAll(text, kEscapedCrLf, "\r\n");
    const std::string lf = ReplaceAll(crLf, kEscapedLf, "\n");
    return ReplaceAll(lf, kEscapedSpace, " ");
}

std::string CaretToFormFeed(std::string_view text) {
    return ReplaceAll(text, "^", kFormFeed);
}

std::string FormFeedToCaret(std::string_view text) {
    return ReplaceAll(text, kFormFeed, "^");
}

std::string UnescapeEngineField(std::string_view text) {
    return FormFeedToCaret(UnescapeLineBreaks(text));
}

std::string ExpandLineCodes(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "#10", "\n"), "#13", "\r");
}

} // namespace corvane
