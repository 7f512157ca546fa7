/*
 * Runs templates against page text for trial results: a company page is fetched and brought to
 * GBK, and each template has its line codes expanded before matching. Callers of the
 * single-template test ask TemplateTestProblem first, since TemplateTestResult does not check for
 * blank input itself.
 */
#include "engines/TemplateTest.h"

#include "engines/EngineEscapes.h"
#include "engines/PageEncoding.h"
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

namespace corvane::engines {
namespace {

// Codes 1 and 3 decide without looking at the page; under kLastEncoding its bytes decide, and a
// page judged Unknown or Other is left unconverted.
bool CompanyPagesUtf8(int encoding, std::string_view page) {
    return encoding == 1 || encoding == 3 ||
           (encoding == kLastEncoding && CharsetOf(page) == PageCharset::Utf8);
}

} // namespace

std::string FetchCompanyPage(const EditorEngine& engine, const std::string& address,
                             const PageFetch& fetch) {
    std::string page =
        engine.referer && !engine.pageNoReferer ? fetch.withReferer(address) : fetch.plain(address);
    return CompanyPagesUtf8(engine.encoding, page) ? Utf8ToGbk(page) : page;
}

std::vector<std::string> MatchTestResults(std::string_view page,
                                          const std::vector<std::string>& fieldTemplates) {
    std::vector<std::string> results;
    for (const std::string& fieldTemplate : fieldTemplates) {
        // Each template adds one result, matched or not, so results keep the index of their
        // template.
        results.push_back(GetMatch(page, ExpandLineCodes(fieldTemplate), kTestValueLimit));
    }
    return results;
}

std::optional<std::string> TemplateTestProblem(std::string_view source,
                                               std::string_view fieldTemplate) {
    // The source is checked first, so when both inputs are blank its message is the one returned.
    if (TrimControl(source).empty()) {
        return Utf8ToGbk("输入字符不能为空");
    }
    if (TrimControl(fieldTemplate).empty()) {
        return Utf8ToGbk("采集模板不能为空");
    }
    return std::nullopt;
}

std::string TemplateTestResult(std::string_view source, std::string_view fieldTemplate) {
    std::string value = GetMatch(source, ExpandLineCodes(fieldTemplate), kTestValueLimit);
    // An empty match counts as a failure, and the message comes back in place of the value.
    return value.empty() ? Utf8ToGbk("匹配失败") : value;
}

} // namespace corvane::engines
