#pragma once

#include "store/DataStore.h"

#include <filesystem>
#include <memory>

class QWidget;

namespace corvane::app {

// Opens the data folder as the window starts. When it cannot be used the
// reason is shown in a message box (a pending upgrade also starts the
// folder's upgrade script when there is one) and the result is null.
std::unique_ptr<store::DataStore> OpenDataFolderForWindow(const std::filesystem::path& folder,
                                                          QWidget* parent);

} // namespace corvane::app
