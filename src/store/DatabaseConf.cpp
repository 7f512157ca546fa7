/*
 * Keeps the shared database's URL in a small text file: reading returns the first meaningful line
 * unchecked, while writing refuses an unsuitable URL before it touches the disk.
 */
#include "store/DatabaseConf.h"

#include "base/PrivateFile.h"
#include "store/StoreChoice.h"

#include <fstream>

namespace corvane::store {

std::optional<std::string> StoredDatabaseUrl(const std::filesystem::path& dataFolder) {
    std::ifstream in(dataFolder / kDatabaseConfFile);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // Both ends are trimmed: for " ab\r" first is 1 and the last kept character is at 2, so
        // substr(1, 2) gives "ab". Stripping "\r" lets a file with Windows line ends work.
        return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    }
    return std::nullopt;
}

std::string StoreDatabaseUrl(const std::filesystem::path& dataFolder, const std::string& url) {
    const std::filesystem::path conf = dataFolder / kDatabaseConfFile;
    try {
        if (url.empty()) {
            // Removing a file that is not there is no error, so clearing twice succeeds.
            std::filesystem::remove(conf);
            return {};
        }
        if (!IsDatabaseUrl(url)) {
            return "不是 postgresql:// 开头的数据库地址";
        }
        if (UrlHoldsPassword(url)) {
            return "数据库地址中不能含有密码，请在密码栏填写（保存在系统密钥环中）";
        }
        CreatePrivateFolder(dataFolder);
        ReplaceFileContents(conf, url + "\n");
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace corvane::store
