#pragma once

#include "engines/EngineEditing.h"
#include "engines/PageFetch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The template tests of the authoring windows: the editor's match test and
// the template test window. Both show what a search would collect: every
// template goes through the analyser's field match, "(:SP:)" pairs included.
namespace corvane::engines {

// The most of a value the tests show.
inline constexpr std::size_t kTestValueLimit = 8000;

// A company page for the editor's tests, fetched as a search of the engine
// would: through the Referer download when the engine asks for it for company
// pages, converted from UTF-8 when its encoding says so (or, for the
// recognised encoding, when the page is UTF-8).
std::string FetchCompanyPage(const EditorEngine& engine, const std::string& address,
                             const PageFetch& fetch);

// The editor's match test: each template (line codes expanded) applied to the page.
std::vector<std::string> MatchTestResults(std::string_view page,
                                          const std::vector<std::string>& fieldTemplates);

// The template test window's check of its two texts: "输入字符不能为空" for
// an empty source, "采集模板不能为空" for an empty template (GBK).
std::optional<std::string> TemplateTestProblem(std::string_view source,
                                               std::string_view fieldTemplate);

// What the template test window shows: the value a search would collect, or
// "匹配失败" (GBK) when there is none.
std::string TemplateTestResult(std::string_view source, std::string_view fieldTemplate);

} // namespace corvane::engines
