#pragma once

#include "engines/EngineEditing.h"
#include "engines/PageFetch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engine editor's "自动设置所有对应": empty field templates and an empty
// page count filled from the live site. Texts are GBK.
namespace corvane::engines {

// A field template from the first label word of the list that stands on the
// page after a tag: the text from the label to its value, with the value
// made a group. Empty when no word gives one.
std::string DeriveKeywordTemplate(std::string_view page, const std::vector<std::string>& keywords);

// The page count the first expression of the comma-separated list
// (setting maxpagecs) finds: the digits of its group 1, 1 when it has none.
// nullopt when no expression matches.
std::optional<int> PageCountFromPatterns(std::string_view page, std::string_view patterns);

struct AutoSetResult {
    std::optional<EditorProblem> problem;    // refused before anything was fetched
    std::string pageCount;                   // the page count box afterwards
    std::vector<std::string> fieldTemplates; // every row; only empty ones were filled
};

// Fetches the category page (when set), list page 1 and the first company
// page it links to, and fills what is empty. Never writes the database.
AutoSetResult AutoSetEngine(const EditorEngine& engine, const std::vector<TCom>& rows,
                            std::string_view maxPageCountPatterns, const PageFetch& fetch);

} // namespace corvane::engines
