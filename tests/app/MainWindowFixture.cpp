/*
 * Starts, operates and closes a real main window for tests. Start prepares a missing data folder
 * and then hands over to StartAsIs, which creates the window and replaces its power actions before
 * showing it.
 */
#include "MainWindowFixture.h"

#include "app/dialogs/ShellDialogs.h"
#include "store/DataFolder.h"
#include "store/SettingsStore.h"

#include <QAbstractButton>

namespace corvane::test {

bool MainWindowFixture::Start() {
    if (!std::filesystem::exists(data / store::kMainFile)) {
        auto opened = store::OpenDataFolder(data);
        // The store is closed again at the end of this block, before the window opens the same
        // folder.
        if (opened.store) {
            store::WriteSetting(opened.store->Cominfo(), "OnlineCheckPages", "");
        }
    }
    return StartAsIs();
}

bool MainWindowFixture::StartAsIs() {
    window = app::TfrmMain::Create(data, databaseUrl, secrets);
    if (!window) {
        return false;
    }
    auto recording = std::make_unique<RecordingPowerActions>();
    // The raw pointer is taken before ownership moves to the dialogs object, and it must not be
    // used after the window is gone.
    power = recording.get();
    window->Shell().findChild<app::ShellDialogs*>()->UsePowerActions(std::move(recording));
    window->resize(1000, 700);
    window->show();
    return true;
}

void MainWindowFixture::Press(QWidget& dialog, const QString& caption) {
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == caption) {
            button->click();
            return;
        }
    }
}

bool MainWindowFixture::Close() {
    return window->close();
}

} // namespace corvane::test
