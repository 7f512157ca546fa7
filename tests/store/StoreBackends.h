#pragma once

#include "store/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The store's tests run on both backends: SQLite files in a temporary
// folder, and a fresh database on the test program's PostgreSQL server.
namespace corvane::test {

enum class Backend { Sqlite, Postgres };

inline const auto kBothBackends = ::testing::Values(Backend::Sqlite, Backend::Postgres);

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// One empty place to keep a store: a data folder, or a database on the
// server with a local data folder beside it.
class StorePlace {
public:
    explicit StorePlace(Backend backend);

    Backend Kind() const { return backend_; }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    // As the program opens its store (first start creates it).
    store::OpenResult Open() const;
    // A bare connection to the place of main.jdb / cominfo.jdb, created when
    // missing, without any schema.
    std::unique_ptr<store::Database> Bare(std::string_view file) const;
    // The tables, columns and indexes, as one text to compare.
    static std::string SchemaText(store::Database& db, Backend backend);

private:
    Backend backend_;
    TempDir dir_;
    std::string url_;
};

} // namespace corvane::test
