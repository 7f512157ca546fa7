#include "MainWindowFixture.h"

#include "app/dialogs/ShellDialogs.h"

namespace corvane::test {

bool MainWindowFixture::Start() {
    window = app::TfrmMain::Create(data);
    if (!window) {
        return false;
    }
    auto recording = std::make_unique<RecordingPowerActions>();
    power = recording.get();
    window->Shell().findChild<app::ShellDialogs*>()->UsePowerActions(std::move(recording));
    window->resize(1000, 700);
    window->show();
    return true;
}

bool MainWindowFixture::Close() {
    return window->close();
}

} // namespace corvane::test
