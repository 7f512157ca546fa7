#pragma once

#include <string_view>

// What the programs tell the user when the data folder cannot be opened (UTF-8).
namespace corvane::store {

inline constexpr std::string_view kUpgradePendingMessage =
    "系统检测到升级程序包，请先运行数据升级程序升级";
inline constexpr std::string_view kDatabaseUnusableMessage = "数据库连接失败，请重新安装本软件!";
inline constexpr std::string_view kSharedDatabaseUnusableMessage =
    "无法打开共享数据库，请检查数据库地址、密码、网络和数据库服务器。";
inline constexpr std::string_view kDatabaseLockedMessage =
    "数据库文件正被其他程序使用，请关闭该程序后重试。";

} // namespace corvane::store
