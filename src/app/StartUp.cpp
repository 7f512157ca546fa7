/*
 * Turns the chosen database into an open store for the window, or into a message and a null
 * result. OpenChosen picks the database, adds a kept password where one is needed and opens it;
 * OpenStoreForWindow then acts on the status that comes back. An exception from OpenChosenStore is
 * turned into the Unusable status, so it takes the same way through the switch as a reported
 * failure.
 */
#include "app/StartUp.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Secrets.h"
#include "base/DebugLog.h"
#include "collect/JournalFold.h"
#include "store/DataFolder.h"
#include "store/StartupMessages.h"
#include "store/StoreChoice.h"

#include <QProcess>

#include <cstdlib>

namespace corvane::app {
namespace {

// The upgrade script of a pending data upgrade, started beside the data.
void StartUpgradeScript(const std::filesystem::path& folder) {
    const std::filesystem::path script = folder / store::kDataUpdateScript;
    // With an error_code the query does not throw; a path that cannot be examined counts as no
    // script.
    std::error_code error;
    if (!std::filesystem::is_regular_file(script, error)) {
        DebugLog("no upgrade script at " + script.string());
        return;
    }
    // The script runs detached, so it is not waited for and can outlive this process. It is handed
    // to sh as an argument: it needs no execute permission, and blanks in its path need no
    // quoting. The folder becomes its working directory.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {QString::fromStdString(script.string())},
                                 QString::fromStdString(folder.string()))) {
        DebugLog("the upgrade script did not start: " + script.string());
    }
}

QString WithDetail(std::string_view message, const std::string& detail) {
    QString text = FromUtf8(message);
    if (!detail.empty()) {
        text += QStringLiteral("\n\n") + FromUtf8(detail);
    }
    return text;
}

// Companies a killed or failed search left in its journal go into the database now.
void FoldEarlierSearches(store::DataStore& store, QWidget* parent) {
    const collect::FoldOutcome folded =
        collect::FoldResultJournals(store.Folder(), store.Cominfo(), store.Main());
    // The two counts are handled independently: with 3 added and 2 waiting, the 3 are only logged
    // while the 2 bring up a warning with the reason.
    if (folded.added > 0) {
        DebugLog(std::to_string(folded.added) + " companies of an interrupted search saved");
    }
    if (folded.waiting > 0) {
        WarnBox(parent, WithDetail("上次搜索的 " + std::to_string(folded.waiting) +
                                       " 条公司信息尚未保存，将在下次启动时保存。",
                                   folded.problem));
    }
}

// The keyring's password of the chosen database, unless the URL or
// PGPASSWORD gives one.
void AddKeptPassword(store::StoreChoice& choice, Secrets& secrets) {
    const char* environment = std::getenv("PGPASSWORD");
    // An empty PGPASSWORD counts as unset, so the keyring is still asked. Without a URL there is
    // no key to look up.
    if (!choice.url || store::UrlHoldsPassword(*choice.url) ||
        (environment != nullptr && *environment != '\0')) {
        return;
    }
    if (const auto kept = secrets.Find(store::PasswordKey(*choice.url))) {
        choice.password = kept->toStdString();
    }
}

// Carries the shared flag out beside the result, because the choice itself ends with OpenChosen
// and the caller needs the flag to pick the error message.
struct Opened {
    store::OpenResult result;
    bool shared = false;
};

Opened OpenChosen(const std::filesystem::path& folder,
                  const std::optional<std::string>& databaseUrl, Secrets& secrets) {
    store::StoreChoice choice = store::ChooseStore(databaseUrl, folder);
    AddKeptPassword(choice, secrets);
    store::OpenResult result;
    try {
        result = store::OpenChosenStore(choice, folder);
    } catch (const std::exception& error) {
        result.status = store::OpenStatus::Unusable;
        result.detail = error.what();
    }
    // Puts the database's display URL ahead of the reason, so both the message box and the log
    // tell which one failed.
    if (!result.store && choice.url) {
        result.detail = store::UrlForDisplay(*choice.url) + "\n" + result.detail;
    }
    return {std::move(result), choice.url.has_value()};
}

} // namespace

std::unique_ptr<store::DataStore> OpenStoreForWindow(const std::filesystem::path& folder,
                                                     const std::optional<std::string>& databaseUrl,
                                                     Secrets& secrets, QWidget* parent) {
    auto [result, shared] = OpenChosen(folder, databaseUrl, secrets);
    switch (result.status) {
    case store::OpenStatus::Opened:
        // Folding comes before the store is handed over, so the window starts with the earlier
        // companies already in it.
        FoldEarlierSearches(*result.store, parent);
        // The explicit move is needed: a member of result is not moved implicitly by a return.
        return std::move(result.store);
    case store::OpenStatus::Created:
        return std::move(result.store);
    case store::OpenStatus::UpgradePending:
        InfoBox(parent, FromUtf8(store::kUpgradePendingMessage));
        StartUpgradeScript(folder);
        break;
    case store::OpenStatus::Locked:
        ErrorBox(parent, WithDetail(store::kDatabaseLockedMessage, result.detail));
        break;
    case store::OpenStatus::Unusable:
        ErrorBox(parent, WithDetail(shared ? store::kSharedDatabaseUnusableMessage
                                           : store::kDatabaseUnusableMessage,
                                    result.detail));
        break;
    }
    // Every status that breaks out of the switch ends here, logged and with a null result.
    DebugLog("cannot open the data folder " + folder.string() + ": " + result.detail);
    return nullptr;
}

} // namespace corvane::app
