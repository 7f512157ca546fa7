#pragma once

#include <functional>
#include <string>
#include <string_view>

// URL templates of list pages: keyword and region placeholders, page numbers
// and "<expression>" parts. All text is GBK.
namespace corvane {

// What a crawler fills in when it takes up a URL template.
struct KeyRegionContext {
    bool keywordRun = false;
    std::string keyword;
    std::string region;
    // The website's code for a region name and engine ("" when there is none);
    // may throw, which counts as no code.
    std::function<std::string(std::string_view regionName, int engineId)> lookupRegionCode;
};

// Percent-encodes byte by byte: letters, digits and !$'()*-.@_ stay, a space
// becomes "+", every other byte "%" and two lower-case hex digits.
std::string PercentEncode(std::string_view bytes);

// Fills "(KEY)", "(KEY2)", "(KEY3)" and, in a keyword run only, "(DQ)",
// "(DQ1)", "(DQ2)", "(DQ3)" (exact upper case), in that order.
std::string SubstituteKeyRegion(std::string_view tmpl, int engineId,
                                const KeyRegionContext& context);

// Fills "(PAGENUM)" and "<%##PAGENUM##%>" with n, then replaces every
// "<expression>" by its value. Throws ExprError for an expression the
// evaluator rejects.
std::string BuildPageUrl(std::string_view tmpl, long long n);

// The region code from `lookup`; "" when there is no lookup or it fails.
std::string LookupRegionCode(
    std::string_view regionName, int engineId,
    const std::function<std::string(std::string_view regionName, int engineId)>& lookup);

} // namespace corvane
