/*
 * Copies the records of a RowSource into one table of an SQLite database file. The source's
 * columns determine both the CREATE TABLE and the INSERT statement; then the rows are read one by
 * one and inserted within a single transaction. The flags in copied are set along with the column
 * lists and later select the values to bind, so statement and parameters stay in step.
 */
#include "templates/GbkCodec.h"
#include "tools/ExportWriters.h"
#include "tools/ProgressStepper.h"
#include "tools/ToolsError.h"

namespace corvane::tools {
namespace {

std::string ColumnType(const ExportColumn& column) {
    switch (column.kind) {
    case results::ColumnKind::AutoIncrement:
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case results::ColumnKind::Integer:
        return "INT";
    case results::ColumnKind::Memo:
        return "TEXT";
    case results::ColumnKind::DateTime:
        return "DATETIME";
    case results::ColumnKind::Text:
        break;
    }
    // Only text columns get here. A known width gives for example "VARCHAR(50)"; a column that is
    // unknown or has no positive width falls back to TEXT. SQLite does not enforce the length.
    const results::CominfoColumn* known = results::FindCominfoColumn(column.name);
    return known != nullptr && known->width > 0 ? "VARCHAR(" + std::to_string(known->width) + ")"
                                                : "TEXT";
}

} // namespace

void WriteDatabaseFile(RowSource& source, const std::filesystem::path& file,
                       const results::ProgressFn& progress) {
    try {
        const auto db = store::Database::Open(file, store::Database::OpenMode::CreateIfMissing);
        const std::string table = Utf8ToGbk("公司信息");
        std::string create = "CREATE TABLE " + table + " (";
        std::string insert = "INSERT INTO " + table + " (";
        std::string marks;
        // The id is counted afresh, so it is declared but never copied.
        std::vector<bool> copied;
        for (const ExportColumn& column : source.Columns()) {
            // copied is still empty for the first column, which therefore gets no comma. The
            // INSERT list tests marks instead, because its first column may come later: id, name,
            // tel give "(name, tel) VALUES (?, ?)" when id is the AutoIncrement column.
            create += (copied.empty() ? "" : ", ") + column.name + " " + ColumnType(column);
            copied.push_back(column.kind != results::ColumnKind::AutoIncrement);
            if (copied.back()) {
                insert += (marks.empty() ? "" : ", ") + column.name;
                marks += marks.empty() ? "?" : ", ?";
            }
        }
        db->Exec(create + ")");
        insert += ") VALUES (" + marks + ")";

        ProgressStepper stepper(progress, source.Count());
        // Without a surrounding transaction SQLite would commit every insert separately, which is
        // far slower.
        store::Transaction transaction(*db);
        std::vector<store::SqlValue> values;
        store::SqlParams params;
        while (source.Next(values)) {
            params.clear();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (copied[i]) {
                    params.push_back(values[i]);
                }
            }
            if (params.empty()) {
                // With nothing but an AutoIncrement column there is nothing to bind, and SQLite
                // does not accept an empty column list.
                db->Exec("INSERT INTO " + table + " DEFAULT VALUES");
            } else {
                db->Exec(insert, params);
            }
            stepper.Step();
        }
        transaction.Commit();
        // A single file, readable without the journal files beside it.
        db->Exec("PRAGMA journal_mode=DELETE");
    } catch (const store::DbError& error) {
        // Only database errors are translated; other exceptions pass through unchanged.
        throw ToolsError("cannot write " + file.string() + ": " + error.what());
    }
}

} // namespace corvane::tools
