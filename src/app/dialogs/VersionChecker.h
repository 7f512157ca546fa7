#pragma once

#include "shell/VersionCheck.h"

#include <QObject>

#include <memory>

class QThread;

namespace corvane {
class FetchSession;
}

namespace corvane::app {

class Shell;

// The version check of timCheckVer, off the GUI thread: asks the service
// named in UpdateServer (nothing when it is empty), then shows the toast of a
// new program version and starts Engupdate.sh for new engine data.
class VersionChecker : public QObject {
    Q_OBJECT

public:
    explicit VersionChecker(Shell& shell);
    ~VersionChecker() override;

    void Start();
    bool Running() const;

Q_SIGNALS:
    void Finished(const shell::VersionCheckResult& result);

private:
    void Show(const shell::VersionCheckResult& result, const QString& link);

    Shell& shell_;
    std::unique_ptr<FetchSession> session_;
    QThread* thread_ = nullptr;
};

// "在线升级": starts update.sh of the data folder; a missing script is said.
void RunUpdateScript(Shell& shell);

} // namespace corvane::app
