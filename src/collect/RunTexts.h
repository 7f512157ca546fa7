#pragma once

#include "collect/EngineCounts.h"

#include <string>

// The fixed texts a run shows (status panels, state column, debug log), as
// GBK like all text inside the core.
namespace corvane::collect::texts {

const std::string& LoggingIn();         // 登录中
const std::string& Searched();          // 已搜索：
const std::string& SearchTime();        // 搜索用时：
const std::string& SavingBuffer();      // 正在暂存数据
const std::string& SavingState();       // 正在保存搜索状态
const std::string& SavingResults();     // 正在保存搜索结果
const std::string& Stopping();          // 正在结束搜索
const std::string& ListPageLabel();     // 列表页面：
const std::string& ListTemplateLabel(); // 页面模板：
const std::string& LinkLabel();         // 页面：
const std::string& RepeatLabel();       // 过滤重复：
const std::string& MatchedPageLabel();  // 匹配的页面：
const std::string& NoNameLabel();       // 公司名未获取到:
const std::string& FailedPageLabel();   // 出错页面:
const std::string& NothingFromLabel();  // 无结果页面:
const std::string& CompanyLabel();      // 公司信息：

// What went wrong for one engine, only the counts that are not zero:
// "列表页出错 2（HTTP 404 ×2），列表页无链接 1，…"; empty when nothing did.
std::string CountsText(const EngineCounts& counts);

// "<engine name>：" and the counts, for the status text and the debug lines.
std::string EngineCountsLine(const std::string& engineName, const EngineCounts& counts);

// "搜索中" or "搜索中[n]" for URL template index n >= 1.
std::string SearchingAt(int urlTemplateIndex);

} // namespace corvane::collect::texts
