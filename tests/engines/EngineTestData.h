#pragma once

#include "store/DataStore.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvane::engines::test {

// A fresh data folder in a temporary directory, emptied of installation
// categories and engines so each test states the rows it needs. Texts are GBK.
class EngineDataFolder {
public:
    EngineDataFolder();

    store::Database& Main() { return store_->Main(); }
    store::Database& Cominfo() { return store_->Cominfo(); }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    const corvane::test::TempDir& Dir() const { return dir_; }

    void AddRegion(std::int64_t id, const std::string& name, std::int64_t parentId,
                   std::int64_t sortId = 0);
    void AddIndustry(std::int64_t id, const std::string& name, std::int64_t parentId);

    // A category engine (bz 0) unless `keyword`; counters as given.
    void AddEngine(std::int64_t id, const std::string& name, std::int64_t region,
                   std::int64_t industry, bool keyword = false);
    void SetCounters(std::int64_t id, int state, int results, int pagesDone, int pageCount);

    void AddCompanies(std::int64_t engineId, int count);
    std::int64_t CompanyCount(std::int64_t engineId);
    std::int64_t EngineCount();

private:
    corvane::test::TempDir dir_;
    std::unique_ptr<store::DataStore> store_;
};

} // namespace corvane::engines::test
