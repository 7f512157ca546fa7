#include "mail/ui/SmtpCall.h"

#include <QThread>

namespace corvane::app {

SmtpCall::SmtpCall(QObject* parent) : QObject(parent) {}

SmtpCall::~SmtpCall() {
    if (thread_ != nullptr) {
        cancel_ = true;
        thread_->wait();
        delete thread_;
    }
}

void SmtpCall::Start(Work work) {
    if (thread_ != nullptr) {
        return;
    }
    cancel_ = false;
    result_ = {};
    thread_ = QThread::create([this, work = std::move(work)] {
        mail::TSmtpOptions options;
        options.cancel = &cancel_;
        result_ = work(options);
    });
    // finished comes from the worker thread; this object lives on the GUI one.
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        Q_EMIT Finished();
    });
    thread_->start();
}

} // namespace corvane::app
