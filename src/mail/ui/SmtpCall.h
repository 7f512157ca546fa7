#pragma once

#include "mail/SendMail.h"

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

namespace corvane::app {

// One SMTP exchange on a thread of its own, so the window keeps answering
// for as long as the server takes (up to the 50 s connect time-out).
// Finished is emitted on the GUI thread. Destroying a running call cancels
// the exchange and waits for its thread.
class SmtpCall : public QObject {
    Q_OBJECT

public:
    using Work = std::function<mail::TSmtpResult(const mail::TSmtpOptions&)>;

    explicit SmtpCall(QObject* parent = nullptr);
    ~SmtpCall() override;

    // Ignored while a call runs.
    void Start(Work work);
    bool Running() const { return thread_ != nullptr; }
    const mail::TSmtpResult& Result() const { return result_; }

Q_SIGNALS:
    void Finished();

private:
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    mail::TSmtpResult result_;
};

} // namespace corvane::app
