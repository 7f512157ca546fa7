/*
 * Walks the cominfo records that meet a condition by running one SELECT repeatedly, each time from
 * behind the last id given out. The constructor builds that SELECT and counts the records; Next
 * hands out the rows of the current chunk and calls ReadChunk when they are used up. The count is
 * taken once and does not follow later changes to the table.
 */
#include "tools/CompanyCursor.h"

#include "tools/ToolsError.h"

namespace corvane::tools {
namespace {

// Large enough that a statement per chunk costs nothing next to its rows.
constexpr std::int64_t kChunkRows = 2000;

} // namespace

CompanyCursor::CompanyCursor(store::Database& cominfo, std::vector<std::string_view> columns,
                             results::SqlCondition condition)
    : db_(cominfo), condition_(std::move(condition)) {
    // The key comes first; the record's own columns follow it.
    select_ = "SELECT id";
    for (std::string_view name : columns) {
        // Column names become part of the SQL text, so each must be found in the column table
        // first.
        const results::CominfoColumn* column = results::FindCominfoColumn(name);
        if (column == nullptr) {
            throw ToolsError("no such field: " + std::string(name));
        }
        columns_.push_back({std::string(column->name), column->kind});
        select_ += ", ";
        select_ += column->name;
    }
    select_ += " FROM cominfo WHERE " + condition_.sql + " AND id > ? ORDER BY id LIMIT ?";
    count_ =
        db_.QueryOne("SELECT count(*) AS n FROM cominfo WHERE " + condition_.sql, condition_.params)
            ->Int("n");
}

void CompanyCursor::ReadChunk() {
    // The order follows the placeholders in select_: the condition's own, then the id, then the
    // limit.
    store::SqlParams params = condition_.params;
    params.emplace_back(lastId_);
    params.emplace_back(kChunkRows);
    chunk_ = db_.Query(select_, params);
    next_ = 0;
    // A short chunk marks the end: 4500 records come as 2000, 2000 and 500. Exactly 4000 need a
    // third, empty chunk to show it.
    exhausted_ = static_cast<std::int64_t>(chunk_.size()) < kChunkRows;
}

bool CompanyCursor::Next(std::vector<store::SqlValue>& values) {
    if (next_ >= chunk_.size()) {
        if (exhausted_) {
            return false;
        }
        ReadChunk();
        if (chunk_.empty()) {
            return false;
        }
    }
    const store::Row& row = chunk_[next_++];
    values.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // Position 0 is the key added by the constructor, hence i + 1.
        values[i] = row.At(i + 1);
    }
    lastId_ = row.Int("id");
    ++read_;
    return true;
}

} // namespace corvane::tools
