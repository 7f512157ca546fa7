#pragma once

#include "store/DataStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace corvane::app {

class Secrets;

// Opens the store as the window starts: the shared database of --db,
// $CORVANE_DB or db.conf, else the data folder. The shared database's
// password, when its URL and PGPASSWORD have none, is the keyring's (else
// libpq reads ~/.pgpass). When the store cannot be used the reason is shown
// in a message box (a pending upgrade also starts the folder's upgrade
// script when there is one) and the result is null.
std::unique_ptr<store::DataStore> OpenStoreForWindow(const std::filesystem::path& folder,
                                                     const std::optional<std::string>& databaseUrl,
                                                     Secrets& secrets, QWidget* parent);

} // namespace corvane::app
