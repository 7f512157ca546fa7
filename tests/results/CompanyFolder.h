#pragma once

#include "store/DataStore.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::results::test {

// A fresh data folder in a temporary directory for tests of stored companies.
// Texts given and returned here are UTF-8; the store holds GBK.
class CompanyFolder {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    CompanyFolder();

    store::DataStore& Store() { return *store_; }
    store::Database& Main() { return store_->Main(); }
    store::Database& Cominfo() { return store_->Cominfo(); }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

    // Inserts one company; columns by name, integer columns given as digits.
    // A null value is written for a field given as kNull.
    std::int64_t Add(const Fields& fields);
    // Adds `count` companies named "<prefix>N" for the engine; returns their ids.
    std::vector<std::int64_t> AddMany(std::int64_t engineId, int count,
                                      const std::string& prefix = "c");

    // A category engine filed under the region or industry (or a keyword engine).
    void AddEngine(std::int64_t id, std::int64_t region, std::int64_t industry,
                   bool keyword = false);

    // Ids of cominfo in id order, of the rows meeting the SQL condition.
    std::vector<std::int64_t> Ids(const std::string& condition = "1=1");
    // The text of one column of one record (UTF-8); "<null>" for a null.
    std::string Value(std::int64_t id, const std::string& column);

    static inline const std::string kNull = "\x01null";

private:
    corvane::test::TempDir dir_;
    std::unique_ptr<store::DataStore> store_;
};

} // namespace corvane::results::test
