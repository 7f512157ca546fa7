// Speed of the per-page template work: all field templates of an engine on one
// company page, and one list-page address with an expression.
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"
#include "templates/UrlTemplate.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loads one saved UTF-8 page and returns it in GBK, the encoding in which the templates are
// matched too. Binary mode leaves the line ends as they were saved.
std::string ReadRealPageAsGbk(const char* name) {
    std::ifstream in(std::string(CORVANE_REAL_SITES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return corvane::Utf8ToGbk(bytes.str());
}

// 100 KB of GBK company-page text: the two saved company pages, repeated.
std::string CompanyPage() {
    constexpr std::size_t kPageBytes = 100 * 1024;
    const std::string parts = ReadRealPageAsGbk("site-a/company-contact-1.html") +
                              ReadRealPageAsGbk("site-b/company-home-1.html");
    std::string page;
    // Appends whole copies until the size is reached, so it can overshoot: parts of 30,000 bytes
    // go in four times, giving 120,000, which is then cut back to 102,400.
    while (page.size() < kPageBytes) {
        page += parts;
    }
    // GBK has two-byte characters, so a plain substr at a byte count could end in half of one.
    return corvane::GbkTruncate(page, kPageBytes);
}

struct Field {
    // Points at a string literal, so the table owns nothing.
    const char* fieldTemplate; // UTF-8, converted once
    std::size_t limit;
};

// 25 templates as engines write them: expressions, delimiter pairs and "||"
// alternatives, several of which find nothing and scan the whole page.
const Field kFields[] = {
    {R"re(<h1 class="big">(.*?)</h1>||var infoname="([^"]*)")re", 150},
    {"<title>(:SP:)联系方式", 150},
    {R"re(联系人</span><span>：<em>(.*?)</em>)re", 30},
    {R"re(联系人</span><span>：<em>[^<]*</em>（(.*?)）)re", 50},
    {R"re(主营产品：(:SP:)</li>)re", 150},
    {R"re(node-name="telephone">(:SP:)</div>)re", 50},
    {R"re(传真：(\d+)||node-name="fax">(.*?)</div>)re", 50},
    {R"re(地址</span>：</div>\s*<div class="con3Rig">(.*?)</div>)re", 255},
    {R"re(id="mp_id" value="(\d*)")re", 30},
    {R"re(([\w.-]+@[\w-]+\.[\w.]+))re", 150},
    {R"re(公司主页</span>：</div>\s*<div class="con3Rig"><a href="([^"]+)")re", 200},
    {"邮编：(:SP:)<||邮政编码：(\\d{6})", 10},
    {R"re(<p class="txt">(.*?)</p>)re", 8000},
    {"<label>联系人：</label>(:SP:)</li>", 30},
    {R"re(<li><label>手机：</label>(\d+)</li>)re", 30},
    {R"re(电话：(\d+)||<i class="icon tele"></i>(:SP:)</div>)re", 50},
    {"公司地址：(.*?)</li>", 255},
    {"企业类型：(.*?)</li>", 50},
    {"注册资本：(:SP:)</li>||<i>注册资本</i></p>\\s*<p>(.*?)</p>", 8000},
    {"成立时间：(:SP:)<", 8000},
    {"经营模式：(.*?)</li>||经营模式</i></p><p>(:SP:)</p>", 8000},
    {R"re(<meta name="keywords" content="([^"]*)")re", 8000},
    {"年营业额：(:SP:)</li>", 8000},
    {"员工人数：(.*?)</li>", 8000},
    {"QQ：(\\d+)||uin=(\\d+)", 8000},
};

// One iteration is all 25 templates on one page, so the time shown is the cost per page, not per
// template.
void BM_FieldTemplatesOnCompanyPage(benchmark::State& state) {
    const std::string page = CompanyPage();
    std::vector<std::pair<std::string, std::size_t>> fields;
    for (const Field& field : kFields) {
        // Converted before the loop, so the figure holds matching only. Page and template must
        // both be GBK, or the Chinese delimiters would not match.
        fields.emplace_back(corvane::Utf8ToGbk(field.fieldTemplate), field.limit);
    }
    for (auto _ : state) {
        for (const auto& [fieldTemplate, limit] : fields) {
            // The result is otherwise unused; without this the optimizer could drop the work.
            benchmark::DoNotOptimize(corvane::GetMatch(page, fieldTemplate, limit));
        }
    }
    // The page counts once per iteration although each template is run on it, so bytes per second
    // means page text taken through the whole set.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(page.size()));
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_FieldTemplatesOnCompanyPage)->Unit(benchmark::kMicrosecond);

void BM_BuildPageUrlWithExpression(benchmark::State& state) {
    const std::string tmpl =
        "http://s.example/search?kw=%c6%f3%d2%b5&page=(PAGENUM)&start=<(PAGENUM)*60-1>";
    // Raised before each call, so each iteration builds a different page's address. For n = 2 the
    // expression (PAGENUM)*60-1 comes to 119.
    long long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::BuildPageUrl(tmpl, ++n));
    }
}
BENCHMARK(BM_BuildPageUrlWithExpression)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
