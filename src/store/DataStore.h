#pragma once

#include "store/Database.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace corvane::store {

// The two open databases of one data folder: main.jdb (engines, categories,
// field captions, regions) and cominfo.jdb (companies, favourites, settings,
// mail tables).
class DataStore {
public:
    DataStore(std::filesystem::path folder, std::unique_ptr<Database> main,
              std::unique_ptr<Database> cominfo);

    const std::filesystem::path& Folder() const { return folder_; }
    Database& Main() { return *main_; }
    Database& Cominfo() { return *cominfo_; }

    // MAX(column)+1 on main.jdb / cominfo.jdb.
    std::int64_t NextId(std::string_view table, std::string_view column = "id");
    std::int64_t NextCominfoId(std::string_view table, std::string_view column = "id");

private:
    std::filesystem::path folder_;
    std::unique_ptr<Database> main_;
    std::unique_ptr<Database> cominfo_;
};

} // namespace corvane::store
