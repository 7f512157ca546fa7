/*
 * Runs the version check on a worker thread and hands the result back to the thread of the
 * checker. A timer tick calls Start, which builds a fetch session from the settings and starts the
 * worker; the worker queues Show, which joins it, acts on the result and emits Finished. A
 * non-null thread_ marks a check in progress from Start until Show. RunUpdateScript stands apart
 * and reports its failures in message boxes.
 */
#include "app/dialogs/VersionChecker.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "fetch/DownUrl.h"
#include "store/DataStore.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace corvane::app {
namespace {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The script is an argument to /bin/sh, so it needs no execute bit, and its own folder becomes the
// working directory. When no terminal emulator is found it runs without one.
bool StartScript(const std::filesystem::path& script, bool inTerminal) {
    const QString folder = PathText(script.parent_path());
    const QString terminal =
        inTerminal ? QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"))
                   : QString();
    if (!terminal.isEmpty()) {
        return QProcess::startDetached(
            terminal, {QStringLiteral("-e"), QStringLiteral("/bin/sh"), PathText(script)}, folder);
    }
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {PathText(script)}, folder);
}

} // namespace

VersionChecker::VersionChecker(Shell& shell) : QObject(&shell), shell_(shell) {
    connect(shell_.Timer(ShellTimer::CheckVersion), &QTimer::timeout, this, &VersionChecker::Start);
}

// The worker uses this object and session_, so it must be joined before either goes away.
VersionChecker::~VersionChecker() {
    if (thread_ != nullptr) {
        session_->Cancel(); // the program ends: no waiting for a slow service
        thread_->wait();
    }
}

bool VersionChecker::Running() const {
    return thread_ != nullptr && thread_->isRunning();
}

void VersionChecker::Start() {
    store::DataStore& store = shell_.Store();
    const std::string service =
        store::ReadSetting(store.Cominfo(), shell::kVersionServiceSetting, "");
    // Show clears thread_, so a tick that falls between the worker's end and Show is ignored too.
    if (service.empty() || thread_ != nullptr) {
        return;
    }
    FetchOptions options;
    const store::Settings& settings = shell_.Settings();
    options.timeoutSeconds = settings.searchTimeOut;
    options.proxyEnabled = settings.pory;
    options.proxyAddress = settings.poryAddress;
    options.proxyPort = settings.poryPort;
    session_ = std::make_unique<FetchSession>(options);
    const auto ini = store.Folder() / shell::kUpdateIniFile;
    const QString link = FromUtf8(shell::NewFeaturesAddress(service));
    thread_ = QThread::create([this, ini, service, link] {
        shell::VersionCheckResult result;
        // An exception leaving the thread function would end the program. After a caught one,
        // result keeps its initial state and Show is still queued, which frees thread_ for the
        // next check.
        try {
            result = shell::CheckVersion(
                ini, service, shell::LocalNow(),
                [this](const std::string& address) { return DownloadPage(*session_, address); });
        } catch (const std::exception& error) {
            DebugLog(std::string("version check: ") + error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, result, link] { Show(result, link); }, Qt::QueuedConnection);
    });
    thread_->setParent(this);
    thread_->start();
}

void VersionChecker::Show(const shell::VersionCheckResult& result, const QString& link) {
    // The queued call can arrive before the worker has quite returned, and a running QThread must
    // not be deleted.
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    if (result.newProgram) {
        shell_.ShowToast({FromUtf8(shell::kNewVersionMessage), 1, 15, link});
    }
    const auto script = shell_.Store().Folder() / shell::kEngineUpdateScript;
    // A script that does not exist is passed over silently; only a failed start is logged.
    if (result.newData && std::filesystem::exists(script) && !StartScript(script, false)) {
        DebugLog("cannot start " + script.string());
    }
    Q_EMIT Finished(result);
}

void RunUpdateScript(Shell& shell) {
    const auto script = shell.Store().Folder() / shell::kUpdateScript;
    if (!std::filesystem::exists(script)) {
        WarnBox(shell.Window(), QStringLiteral("找不到升级程序：") + PathText(script));
        return;
    }
    if (!StartScript(script, true)) {
        WarnBox(shell.Window(), QStringLiteral("升级程序未能启动：") + PathText(script));
    }
}

} // namespace corvane::app
