/*
 * Feeds the writers from records held in memory, so that they can be tested without a database. A
 * reader takes Columns and Count first and then calls Next until it returns false.
 */
#pragma once

#include "tools/RowSource.h"

#include <cstddef>
#include <utility>

namespace corvane::tools::test {

// Records held in memory, for the writers.
class MemorySource final : public RowSource {
public:
    MemorySource(std::vector<ExportColumn> columns, std::vector<std::vector<store::SqlValue>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    // The total, not what is left to read.
    std::int64_t Count() const override { return static_cast<std::int64_t>(rows_.size()); }
    bool Next(std::vector<store::SqlValue>& values) override {
        // At the end the caller's values stay untouched. There is no way back to the start, so a
        // source serves one pass.
        if (next_ >= rows_.size()) {
            return false;
        }
        values = rows_[next_++];
        return true;
    }

private:
    std::vector<ExportColumn> columns_;
    std::vector<std::vector<store::SqlValue>> rows_;
    std::size_t next_ = 0;
};

} // namespace corvane::tools::test
