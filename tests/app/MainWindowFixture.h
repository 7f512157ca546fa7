#pragma once

#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/base/MessageBoxes.h"
#include "support/RecordingPowerActions.h"
#include "support/TempDir.h"

#include <QAction>
#include <QString>

#include <filesystem>
#include <memory>

// A main window on a temporary data folder with its message boxes answered
// in advance: what the window tests of every folder start from.
namespace corvane::test {

struct MainWindowFixture {
    TempDir dir;
    std::filesystem::path data = dir / "data";
    app::MessageBoxRecorder boxes;
    std::unique_ptr<app::TfrmMain> window;
    // The window's power actions: a window test never powers anything off.
    RecordingPowerActions* power = nullptr;

    // Starts the window the way the program does; false when the start-up
    // refused (the reason is in boxes).
    bool Start();
    // Closes the window as the user does; true when it closed.
    bool Close();

    QAction* Action(app::Command command) const { return window->Action(command); }

    template <typename T> T* Find(const char* objectName) const {
        return window->findChild<T*>(QString::fromLatin1(objectName));
    }
};

} // namespace corvane::test
