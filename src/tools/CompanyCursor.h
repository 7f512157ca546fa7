#pragma once

#include "results/SqlCondition.h"
#include "tools/RowSource.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace corvane::tools {

// The companies meeting a condition, in id order, read in chunks by key so a
// million records never sit in memory at once.
class CompanyCursor final : public RowSource {
public:
    // Throws ToolsError for a column that cominfo does not have.
    CompanyCursor(store::Database& cominfo, std::vector<std::string_view> columns,
                  results::SqlCondition condition);

    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    std::int64_t Count() const override { return count_; }
    bool Next(std::vector<store::SqlValue>& values) override;

    // The id of the record Next gave last (the smallest integer before the first).
    std::int64_t LastId() const { return lastId_; }
    // How many records Next gave.
    std::int64_t Read() const { return read_; }

private:
    void ReadChunk();

    store::Database& db_;
    std::vector<ExportColumn> columns_;
    results::SqlCondition condition_;
    std::string select_;
    std::int64_t count_ = 0;
    std::vector<store::Row> chunk_;
    std::size_t next_ = 0;
    std::int64_t lastId_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t read_ = 0;
    bool exhausted_ = false;
};

} // namespace corvane::tools
