/*
 * Fills new databases from the embedded scripts and puts the tips file beside them.
 */
#include "store/Installation.h"

#include "base/PrivateFile.h"
#include "store/DataFolder.h"
#include "store/EmbeddedData.h"
#include "templates/GbkCodec.h"

namespace corvane::store {
namespace {

// Commit comes last, so an exception from either script skips it. Only the schema is adapted to
// the database in use; the data script runs as written.
void Install(Database& db, std::string_view schema, std::string_view data) {
    Transaction transaction(db);
    db.ExecScript(db.AdaptSchema(schema));
    db.ExecScript(data);
    transaction.Commit();
}

} // namespace

void InstallMainDatabase(Database& main) {
    Install(main, embedded::kSchemaMain, embedded::kInstallMain);
}

void InstallCominfoDatabase(Database& cominfo) {
    Install(cominfo, embedded::kSchemaCominfo, embedded::kInstallCominfo);
}

void WriteHintFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kHintFile;
    if (std::filesystem::exists(file)) {
        return;
    }
    ReplaceFileContents(file, Utf8ToGbk(embedded::kHintText));
}

} // namespace corvane::store
