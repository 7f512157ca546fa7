/*
 * Builds the two engine records that describe the practice site, one by category and one by
 * keyword, and writes each as a single line into its own file. They differ in how they reach the
 * list pages, while WithCompanyTemplates gives both the same templates for links and company
 * fields. Those templates mirror the HTML that PracticeSite.cpp produces, so the two must change
 * together.
 */
#include "practice/PracticeEngine.h"

#include "practice/PracticeCompanies.h"
#include "templates/GbkCodec.h"

#include <fstream>
#include <stdexcept>

namespace corvane::practice {
namespace {

// Field templates of a company page: the text between the label and "</li>".
std::string Field(std::string_view label) {
    return Utf8ToGbk(std::string(label) + "：(:SP:)</li>");
}

engines::EngineFileRecord WithCompanyTemplates(engines::EngineFileRecord record) {
    // The site puts the class "co" on its company links only, which keeps navigation and paging
    // links from matching.
    record.listTemplate = "<a class=\"co\" href=\"([^\"]+)\">||(ID)";
    record.comName = "<h1>(.*?)</h1>";
    record.comLxr = Field("联系人");
    record.comZw = Field("职位");
    record.comTel = Field("电话");
    record.comFax = Field("传真");
    record.comMobile = Field("手机");
    record.comAddress = Field("地址");
    record.comPostCode = Field("邮编");
    record.comEmail = Field("邮箱");
    record.comUrl = Field("网址");
    record.comJyfw = Field("主营");
    record.jj = "<div class=\"intro\">(.*?)</div>";
    record.extra[0] = Field("注册资本");
    record.extra[1] = Field("员工人数");
    return record;
}

void WriteEngineFile(const std::filesystem::path& file, const engines::EngineFileRecord& record) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << engines::FormatEngineFileLine(record) << "\r\n";
    out.close();
    // Tested after close, because buffered bytes may be written only then; a failed open shows up
    // here as well.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

engines::EngineFileRecord PracticeEngine(const std::string& baseUrl) {
    engines::EngineFileRecord record;
    record.name = Utf8ToGbk("练习黄页（本机）");
    for (const PracticeCategory& category : PracticeCategories()) {
        // Joins one address per category with "^" and no leading separator:
        // "<base>list/jixie_(PAGENUM).htm^<base>list/dianzi_(PAGENUM).htm" and so on.
        record.listUrl += (record.listUrl.empty() ? "" : "^") + baseUrl + "list/" + category.slug +
                          "_(PAGENUM).htm";
    }
    record.pageCount = kPracticeListPages;
    return WithCompanyTemplates(record);
}

engines::EngineFileRecord PracticeKeywordEngine(const std::string& baseUrl) {
    engines::EngineFileRecord record;
    record.name = Utf8ToGbk("练习黄页搜索（本机）");
    record.listUrl = baseUrl + "search.htm?key=(KEY2)&page=(PAGENUM)";
    record.pageCount = 1;
    // Fits the "共3页" that SearchPage prints behind the number of hits, with the digits as the
    // group.
    record.pageCs = Utf8ToGbk("共(\\d+)页");
    return WithCompanyTemplates(record);
}

PracticeEngineFiles WritePracticeEngineFiles(const std::filesystem::path& folder,
                                             const std::string& baseUrl) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    }
    PracticeEngineFiles files{folder / kPracticeEngineFile, folder / kPracticeKeywordEngineFile};
    WriteEngineFile(files.category, PracticeEngine(baseUrl));
    WriteEngineFile(files.keyword, PracticeKeywordEngine(baseUrl));
    return files;
}

} // namespace corvane::practice
