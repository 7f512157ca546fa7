#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Field templates applied to page text (GBK). A template is one or more
// alternatives joined by "||", tried left to right until one yields something;
// an alternative holding "(:SP:)" is a pair of plain delimiters, any other is a
// regular expression whose group 1 gives one value per match. Several values
// are joined by "^".
namespace corvane {

// The field value(s) of `sHtml` for template `sData`, each cleaned and cut to
// `iLen` bytes. Bad expressions only make their alternative yield nothing.
std::string GetMatch(std::string_view sHtml, std::string_view sData, std::size_t iLen);

// One regular-expression alternative: the cleaned group 1 of every match,
// "^"-joined. One match with an empty group gives "", two give "^".
std::string GetMatchMB(std::string_view sHtml, std::string_view sData, std::size_t iLen);

// One delimiter-pair alternative; `iStart` is the 1-based position of
// "(:SP:)" in `sData`. Only the first left delimiter counts.
std::string GetMatchMB2(std::string_view sHtml, std::string_view sData, std::size_t iStart,
                        std::size_t iLen);

// The cleaned block chosen by the first index of `sData` ("||"-separated,
// 0-based) that lies inside the list.
std::string GetMatchMB3(const std::vector<std::string>& slResultList, std::string_view sData,
                        std::size_t iLen);

// Why a field template cannot work: for the first regular-expression
// alternative that does not compile, "alternative N: " (1-based) and the
// compiler's message with its offset. Empty when every alternative compiles.
std::string FieldTemplateProblem(std::string_view sData);

// GetMatch without cleaning or limit; a bad expression throws RegexError.
std::string MatchRaw(std::string_view text, std::string_view fieldTemplate);

// The text between the delimiters of a delimiter pair, unchanged.
std::string MatchBetweenRaw(std::string_view text, std::string_view pair, std::size_t iStart);

// Group 1 of every match, "^"-joined, uncleaned; empty when either argument is
// empty. A bad expression throws RegexError (as in the three below).
std::string MatchAllGroup1(std::string_view text, std::string_view regex);

// CleanLink of group 1 of the first match, or empty.
std::string MatchFirstGroup1(std::string_view text, std::string_view regex);

// CleanLink(group 1) + "||" + CleanLink(group 2) for every match, "^"-joined.
std::string MatchPairs(std::string_view text, std::string_view regex);

// Empties `list` and fills it with group 0 of every match; does nothing when
// `list` is null or either text is empty.
void MatchAllToList(std::string_view text, std::string_view regex, std::vector<std::string>* list);

} // namespace corvane
