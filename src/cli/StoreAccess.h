#pragma once

#include "cli/CliCommand.h"
#include "store/DataFolder.h"
#include "store/StartupMessages.h"

#include <memory>

namespace corvane::cli {

// Opens the data folder of the command line the way the program starts
// (creating it on first start). When it cannot be used, prints the start-up
// message to err and returns null; `status`, when given, receives the outcome.
std::unique_ptr<store::DataStore> OpenStoreForCli(CliContext& context,
                                                  store::OpenStatus* status = nullptr);

// For commands that write: false, with a message naming the file, when a
// database of the store can only be read, so no work is done in vain.
bool CheckStoreWritable(CliContext& context, std::string_view command, store::DataStore& store);

// The messages, UTF-8.
inline constexpr std::string_view kUpgradePendingMessage = store::kUpgradePendingMessage;
inline constexpr std::string_view kDatabaseUnusableMessage = store::kDatabaseUnusableMessage;
inline constexpr std::string_view kDatabaseLockedMessage = store::kDatabaseLockedMessage;

} // namespace corvane::cli
