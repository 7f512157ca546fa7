#pragma once

#include "cli/CliCommand.h"
#include "store/DataFolder.h"

#include <memory>

namespace corvane::cli {

// Opens the data folder of the command line the way the program starts
// (creating it on first start). When it cannot be used, prints the start-up
// message to err and returns null; `status`, when given, receives the outcome.
std::unique_ptr<store::DataStore> OpenStoreForCli(CliContext& context,
                                                  store::OpenStatus* status = nullptr);

// The messages, UTF-8.
inline constexpr std::string_view kUpgradePendingMessage =
    "系统检测到升级程序包，请先运行数据升级程序升级";
inline constexpr std::string_view kDatabaseUnusableMessage = "数据库连接失败，请重新安装本软件!";
inline constexpr std::string_view kDatabaseLockedMessage =
    "数据库文件正被其他程序使用，请关闭该程序后重试。";

} // namespace corvane::cli
