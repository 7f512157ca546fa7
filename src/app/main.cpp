/*
 * Starts the desktop program: it reads the arguments, resolves the data folder, creates the main
 * window and runs the event loop. Bad arguments end with status 2 and a window that cannot be
 * created with status 1; otherwise the status is that of the event loop.
 */
#include "app/AppArguments.h"
#include "app/MainFrm.h"
#include "app/base/Keyring.h"
#include "app/base/MessageBoxes.h"
#include "engines/ui/WebEngineSetup.h"
#include "store/DataFolder.h"
#include "store/DebugLogFile.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <iostream>

int main(int argc, char** argv) {
    corvane::engines::ui::PrepareWebEngine(); // the site login and the browser
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(corvane::app::kProductTitle));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("corvane"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    // Read from QApplication rather than argv, because Qt has by then taken out the options it
    // handles itself.
    const corvane::app::AppArguments arguments =
        corvane::app::ParseAppArguments(QApplication::arguments());
    // Help wins over a problem: with both, the problem is still printed, but the usage goes to
    // stdout and the status is 0.
    if (arguments.help || !arguments.problem.isEmpty()) {
        if (!arguments.problem.isEmpty()) {
            std::cerr << "corvane: " << arguments.problem.toStdString() << "\n";
        }
        (arguments.help ? std::cout : std::cerr) << corvane::app::kAppUsage;
        return arguments.help ? 0 : 2;
    }
    const auto folder = corvane::store::ResolveDataFolder(arguments.dataDir);
    // Declared before the window, so it is destroyed after it.
    corvane::app::Keyring keyring;
    auto window = corvane::app::TfrmMain::Create(folder, arguments.databaseUrl, keyring);
    if (!window) {
        return 1;
    }
    const corvane::store::DebugLogFile debugLog(folder);
    // Without a window manager (a bare X server) maximising does nothing:
    // start at the size of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->resize(screen->availableGeometry().size());
    }
    window->showMaximized();
    return QApplication::exec();
}
