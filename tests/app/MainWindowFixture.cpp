#include "MainWindowFixture.h"

#include "store/DataFolder.h"
#include "store/SettingsStore.h"

namespace corvane::test {

bool MainWindowFixture::Start() {
    if (!std::filesystem::exists(data / store::kMainFile)) {
        auto opened = store::OpenDataFolder(data);
        if (opened.store) {
            store::WriteSetting(opened.store->Cominfo(), "OnlineCheckPages", "");
        }
    }
    return StartAsIs();
}

bool MainWindowFixture::StartAsIs() {
    window = app::TfrmMain::Create(data);
    if (!window) {
        return false;
    }
    window->resize(1000, 700);
    window->show();
    return true;
}

bool MainWindowFixture::Close() {
    return window->close();
}

} // namespace corvane::test
