/*
 * Supplies GBK texts for a run: fixed labels, a summary of an engine's counts and its searching
 * status. Chinese literals are written in UTF-8 here and converted before they are joined to other
 * text. CountsText builds its summary through AddCount, which drops zero counts and places the
 * separators, and EngineCountsLine puts the engine name in front.
 */
#include "collect/RunTexts.h"

#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"

namespace corvane::collect::texts {

// Defines a function that converts its literal on the first call and then returns a reference to
// that one static string, so later calls neither convert nor copy.
#define CORVANE_GBK_TEXT(function, utf8)                                                           \
    const std::string& function() {                                                                \
        static const std::string text = Utf8ToGbk(utf8);                                           \
        return text;                                                                               \
    }

CORVANE_GBK_TEXT(LoggingIn, "登录中")
CORVANE_GBK_TEXT(Searched, "已搜索：")
CORVANE_GBK_TEXT(SearchTime, "搜索用时：")
CORVANE_GBK_TEXT(SavingBuffer, "正在暂存数据")
CORVANE_GBK_TEXT(SavingState, "正在保存搜索状态")
CORVANE_GBK_TEXT(SavingResults, "正在保存搜索结果")
CORVANE_GBK_TEXT(Stopping, "正在结束搜索")
CORVANE_GBK_TEXT(ListPageLabel, "列表页面：")
CORVANE_GBK_TEXT(ListTemplateLabel, "页面模板：")
CORVANE_GBK_TEXT(LinkLabel, "页面：")
CORVANE_GBK_TEXT(RepeatLabel, "过滤重复：")
CORVANE_GBK_TEXT(MatchedPageLabel, "匹配的页面：")
CORVANE_GBK_TEXT(NoNameLabel, "公司名未获取到:")
CORVANE_GBK_TEXT(FailedPageLabel, "出错页面:")
CORVANE_GBK_TEXT(NothingFromLabel, "无结果页面:")
CORVANE_GBK_TEXT(CompanyLabel, "公司信息：")

#undef CORVANE_GBK_TEXT

namespace {

// "HTTP 404 ×2，time-out ×1"
std::string ReasonsText(const std::map<std::string, int>& reasons) {
    std::string text;
    for (const auto& [reason, count] : reasons) {
        text += (text.empty() ? "" : Utf8ToGbk("，")) + reason + Utf8ToGbk(" ×") +
                std::to_string(count);
    }
    return text;
}

// The separator is added only when text already holds an entry, so skipped counts leave no stray
// comma: counts of 2, 0 and 1 give two entries with one comma between them.
void AddCount(std::string& text, std::string_view utf8Label, int count,
              const std::map<std::string, int>& reasons = {}) {
    if (count <= 0) {
        return;
    }
    if (!text.empty()) {
        text += Utf8ToGbk("，");
    }
    text += Utf8ToGbk(utf8Label) + " " + std::to_string(count);
    if (!reasons.empty()) {
        text += Utf8ToGbk("（") + ReasonsText(reasons) + Utf8ToGbk("）");
    }
}

} // namespace

// Empty when no count is above zero and no template is listed.
std::string CountsText(const EngineCounts& counts) {
    std::string text;
    AddCount(text, "列表页出错", counts.listPagesFailed, counts.listFailures);
    AddCount(text, "列表页无链接", counts.listPagesWithoutLinks);
    AddCount(text, "搜索页无结果", counts.searchPagesWithoutHit);
    AddCount(text, "公司页出错", counts.companyPagesFailed, counts.companyFailures);
    AddCount(text, "公司名未获取到", counts.companyPagesWithoutName);
    AddCount(text, "链接已由其他引擎采集", counts.linksTakenByOther);
    for (const std::string& problem : counts.badTemplates) {
        text += (text.empty() ? "" : Utf8ToGbk("，")) + Utf8ToGbk("模板无法编译 ") + problem;
    }
    return text;
}

std::string EngineCountsLine(const std::string& engineName, const EngineCounts& counts) {
    return engineName + Utf8ToGbk("：") + CountsText(counts);
}

std::string SearchingAt(int urlTemplateIndex) {
    std::string text = engines::EngineStatusText(engines::kStateSearching);
    // Only an index from 1 up is shown: 3 adds "[3]" to the status, 0 leaves it bare.
    if (urlTemplateIndex < 1) {
        return text;
    }
    return text + "[" + std::to_string(urlTemplateIndex) + "]";
}

} // namespace corvane::collect::texts
