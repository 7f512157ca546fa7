#include "collect/RunTexts.h"

#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"

namespace corvane::collect::texts {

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

#undef CORVANE_GBK_TEXT

std::string SearchingAt(int urlTemplateIndex) {
    std::string text = engines::EngineStatusText(engines::kStateSearching);
    if (urlTemplateIndex < 1) {
        return text;
    }
    return text + "[" + std::to_string(urlTemplateIndex) + "]";
}

} // namespace corvane::collect::texts
