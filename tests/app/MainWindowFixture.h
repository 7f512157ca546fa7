#pragma once

#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/base/MessageBoxes.h"
#include "app/base/Secrets.h"
#include "support/RecordingPowerActions.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// A main window on a temporary data folder with its message boxes answered
// in advance: what the window tests of every folder start from.
namespace corvane::test {

// The keyring of a test: a map, so no user's keyring is touched.
class MemorySecrets final : public app::Secrets {
public:
    std::optional<QString> Find(const std::string& key) override {
        const auto found = kept.find(key);
        return found == kept.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool Keep(const std::string& key, const QString& secret) override {
        kept[key] = secret;
        return true;
    }

    std::map<std::string, QString> kept;
};

struct MainWindowFixture {
    TempDir dir;
    std::filesystem::path data = dir / "data";
    app::MessageBoxRecorder boxes;
    std::optional<std::string> databaseUrl; // as --db gives it
    MemorySecrets secrets;
    std::unique_ptr<app::TfrmMain> window;
    // The window's power actions: a window test never powers anything off.
    RecordingPowerActions* power = nullptr;

    // Starts the window the way the program does; false when the start-up
    // refused (the reason is in boxes). The data folder is created first
    // when missing, with the online check off (tests reach 127.0.0.1 only).
    bool Start();
    // Starts on the folder as it is (a fresh one is created by the window).
    bool StartAsIs();
    // Closes the window as the user does; true when it closed.
    bool Close();

    QAction* Action(app::Command command) const { return window->Action(command); }

    // Answers the next modal dialog of type T: `fill` runs on it once it is
    // shown (it sets fields and presses a button).
    template <typename T> static void AnswerNextDialog(std::function<void(T&)> fill) {
        QTimer::singleShot(0, [fill = std::move(fill)] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog != nullptr) {
                fill(*dialog);
            }
        });
    }
    // Presses a button of a dialog by its caption.
    static void Press(QWidget& dialog, const QString& caption);

    template <typename T> T* Find(const char* objectName) const {
        return window->findChild<T*>(QString::fromLatin1(objectName));
    }
};

} // namespace corvane::test
