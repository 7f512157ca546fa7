#pragma once

#include <string>
#include <string_view>

// Byte-level escapes that keep an engine field on one engine-file line and
// protect the "^" separator, and the "#10"/"#13" line-code notation of templates.
namespace corvane {

// CR LF -> 0x1E, then the remaining LF -> 0x1F, then space -> 0x14. A lone CR stays.
std::string EscapeLineBreaks(std::string_view text);

// 0x1E -> CR LF, then 0x1F -> LF, then 0x14 -> space.
std::string UnescapeLineBreaks(std::string_view text);

// "^" -> form feed (0x0C).
std::string CaretToFormFeed(std::string_view text);

// Form feed (0x0C) -> "^".
std::string FormFeedToCaret(std::string_view text);

// UnescapeLineBreaks, then FormFeedToCaret: undoes what an engine-file writer did.
std::string UnescapeEngineField(std::string_view text);

// Every literal "#10" -> LF, then every literal "#13" -> CR.
std::string ExpandLineCodes(std::string_view text);

} // namespace corvane
