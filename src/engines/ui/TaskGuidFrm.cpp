/*
 * Runs the engine wizard on a list page address and keeps what it found for the caller. Start
 * collects the options into a WizardRequest and gives RunEngineWizard to the background task; log
 * lines and the question for a next page address travel back to the GUI thread, and Finished
 * stores the result. While a run is under way the buttons are disabled and the window refuses to
 * close, since the worker uses this object's words_ and session_.
 */
#include "engines/ui/TaskGuidFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/ui/BackgroundTask.h"
#include "engines/ui/InputFrm.h"
#include "fetch/FetchSession.h"
#include "store/DataStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace corvane::engines::ui {

TfrmTaskGuid::TfrmTaskGuid(const AuthoringContext& context, std::vector<TCom> rows, QWidget* parent)
    : QDialog(parent), context_(context), words_(LoadWizardWords(context.store.Main())),
      session_(MakeFetchSession(context)), task_(new BackgroundTask(this)),
      edtUrl_(new QLineEdit(this)), chkDebug_(new QCheckBox(QStringLiteral("调试模式"), this)),
      chkReferer_(new QCheckBox(QStringLiteral("启用Referer支持"), this)),
      progress_(new QProgressBar(this)), mmoLog_(new QPlainTextEdit(this)),
      btnBrowse_(new QPushButton(QStringLiteral("浏览"), this)),
      btnOk_(new QPushButton(QStringLiteral("确定(&C)"), this)) {
    // This replaces the rows that LoadWizardWords read. words_ is not changed again after the
    // constructor, so the worker can read it without a lock.
    words_.rows = std::move(rows); // the editor's rows, in its order
    setObjectName(QStringLiteral("frmTaskGuid"));
    setWindowTitle(QStringLiteral("添加引擎向导"));
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    edtUrl_->setPlaceholderText(
        QStringLiteral("企业列表第1页的网址，例如 http://www.example.com/list_1.htm"));
    chkDebug_->setObjectName(QStringLiteral("chkDebug"));
    chkReferer_->setObjectName(QStringLiteral("chkReferer"));
    progress_->setObjectName(QStringLiteral("progress"));
    // Equal minimum and maximum make the bar show a moving busy indicator, as the number of steps
    // is not known.
    progress_->setRange(0, 0);
    progress_->setVisible(false);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setAccessibleName(QStringLiteral("向导日志"));
    mmoLog_->setReadOnly(true);
    btnBrowse_->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse_->setDefault(true);
    btnOk_->setObjectName(QStringLiteral("btnOk"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("网址："), this), 0, 0);
    grid->addWidget(edtUrl_, 0, 1);
    grid->addWidget(btnBrowse_, 0, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(chkDebug_);
    options->addWidget(chkReferer_);
    options->addStretch();
    grid->addLayout(options, 1, 1);
    grid->addWidget(progress_, 2, 1, 1, 2);
    grid->addWidget(mmoLog_, 3, 0, 1, 3);
    grid->addWidget(btnOk_, 4, 2);
    grid->setRowStretch(3, 1);
    resize(720, 480);
    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmTaskGuid::Browse);
    connect(edtUrl_, &QLineEdit::returnPressed, this, &TfrmTaskGuid::Browse);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(task_, &BackgroundTask::BusyChanged, this, [this](bool busy) {
        progress_->setVisible(busy);
        btnBrowse_->setDisabled(busy);
        btnOk_->setDisabled(busy);
        if (busy) {
            // Override cursors form a stack, so each set needs exactly one restore. This relies on
            // BusyChanged reporting true and false in pairs.
            QApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
}

TfrmTaskGuid::~TfrmTaskGuid() {
    // The task must end before session_ goes. As a child object it would otherwise be deleted
    // after the members, with its work still pointing at the session.
    session_->Cancel();
    delete task_;
}

bool TfrmTaskGuid::Running() const {
    return task_->Busy();
}

void TfrmTaskGuid::Browse() {
    Start(edtUrl_->text());
}

void TfrmTaskGuid::Start(const QString& address) {
    edtUrl_->setText(address);
    // An empty address is refused before the log is cleared, so the log of the previous run stays
    // readable.
    if (address.trimmed().isEmpty()) {
        app::InfoBox(this, app::FromGbk(NoAddressMessage()));
        return;
    }
    mmoLog_->clear();
    WizardRequest request;
    request.address = app::ToGbk(address.trimmed());
    request.referer = chkReferer_->isChecked();
    request.debug = chkDebug_->isChecked();
    request.tempFile = context_.store.Folder() / "temp.htm";
    // The wizard calls this from the worker, but a dialog may only be opened on the GUI thread.
    // typed is captured by reference, so OnGuiThread has to return only after Ask is done.
    // Cancelling the question gives the wizard an empty text.
    request.askNextPage = [this] {
        QString typed;
        task_->OnGuiThread([this, &typed] { typed = TfrmInput::Ask(this); });
        return app::ToGbk(typed);
    };
    const PageFetch fetch = FetchThrough(*session_);
    task_->Run<WizardResult>(
        [this, request, fetch] {
            return RunEngineWizard(request, words_, fetch, [this](const std::string& line) {
                const QString text = app::FromGbk(line);
                // The line is copied and queued, so the worker does not wait for the log and the
                // memo is touched only on the GUI thread. Using this as the context drops queued
                // lines once the window is destroyed.
                QMetaObject::invokeMethod(
                    this, [this, text] { AppendLog(text); }, Qt::QueuedConnection);
            });
        },
        [this](WizardResult result) { Finished(std::move(result)); });
}

void TfrmTaskGuid::AppendLog(const QString& line) {
    mmoLog_->appendPlainText(line);
}

void TfrmTaskGuid::Finished(WizardResult result) {
    result_ = std::move(result);
}

// Esc and the dialog's own close handling end up here, so a run under way has to be guarded
// against in this place as well as in closeEvent.
void TfrmTaskGuid::reject() {
    if (!Running()) {
        QDialog::reject();
    }
}

void TfrmTaskGuid::closeEvent(QCloseEvent* event) {
    // A run under way may still ask for an address: the window stays until it ends.
    if (Running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace corvane::engines::ui
