/*
 * Looks up a data folder's template key over a read-only connection, and gives the built-in
 * default when the folder is not Present or a DbError occurs.
 */
#include "store/TemplateKeySetting.h"

#include "base/DebugLog.h"
#include "store/DataFolder.h"
#include "store/SettingKeys.h"
#include "store/Settings.h"

namespace corvane::store {

std::string TemplateKeyOfDataFolder(const std::filesystem::path& folder) {
    if (InspectDataFolder(folder) == DataFolderState::Present) {
        try {
            auto cominfo = Database::Open(folder / kCominfoFile, Database::OpenMode::ReadOnly);
            // Without this table the code reaches the default below, with no log line.
            if (cominfo->TableExists("XTCS")) {
                return ReadSettingOrDefault(*cominfo, kTemplateKeySetting);
            }
        } catch (const DbError& error) {
            DebugLog(std::string("template key: ") + error.what());
        }
    }
    return *BuiltInDefault(kTemplateKeySetting);
}

} // namespace corvane::store
