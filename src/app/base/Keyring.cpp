/*
 * Reads and writes secrets in the system keyring, making QtKeychain's asynchronous jobs look like
 * plain calls. Find and Keep wait in RunJob, whose nested event loop goes on handling events, so
 * other code on the thread may run before they return.
 */
#include "app/base/Keyring.h"

#include "base/DebugLog.h"
#include "mail/MailAccount.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace corvane::app {
namespace {

QString Service() {
    return QString::fromUtf8(mail::kKeyringService.data(),
                             static_cast<qsizetype>(mail::kKeyringService.size()));
}

// Runs a keyring job to its end; some back ends finish inside start().
QKeychain::Error RunJob(QKeychain::Job& job, const std::string& key) {
    // The jobs live on the callers' stacks, so they must not delete themselves when finished.
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(key));
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    job.start();
    // A quit before exec is lost, so exec would then wait for a signal already sent.
    if (!done) {
        loop.exec();
    }
    // A missing entry is an ordinary answer and is not logged.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        DebugLog("keyring: " + job.errorString().toStdString());
    }
    return job.error();
}

} // namespace

std::optional<QString> Keyring::Find(const std::string& key) {
    QKeychain::ReadPasswordJob job(Service());
    if (RunJob(job, key) != QKeychain::NoError) {
        return std::nullopt;
    }
    return job.textData();
}

bool Keyring::Keep(const std::string& key, const QString& secret) {
    QKeychain::WritePasswordJob job(Service());
    job.setTextData(secret);
    return RunJob(job, key) == QKeychain::NoError;
}

} // namespace corvane::app
