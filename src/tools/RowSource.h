#pragma once

#include "results/CominfoColumns.h"
#include "store/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::tools {

struct ExportColumn {
    std::string name; // the cominfo column name
    results::ColumnKind kind = results::ColumnKind::Text;
};

// Records read one after the other, the way the writers take them: each
// record is one value per column, text GBK.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual const std::vector<ExportColumn>& Columns() const = 0;
    // Number of records the source holds in all.
    virtual std::int64_t Count() const = 0;
    // The next record; false at the end.
    virtual bool Next(std::vector<store::SqlValue>& values) = 0;
};

} // namespace corvane::tools
