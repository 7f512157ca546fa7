#pragma once

#include "engines/EngineWizard.h"
#include "engines/ui/AuthoringContext.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace corvane::engines::ui {

class BackgroundTask;

// "添加引擎向导": derives the list URL template, the company-link template and
// the field templates from one list page of a site, logging every step.
class TfrmTaskGuid : public QDialog {
    Q_OBJECT

public:
    TfrmTaskGuid(const AuthoringContext& context, std::vector<TCom> rows,
                 QWidget* parent = nullptr);
    ~TfrmTaskGuid() override;

    // What the run found (templates found before a failing step stay).
    const WizardResult& Result() const { return result_; }
    bool Running() const;

    // Starts a run for the address ("浏览").
    void Start(const QString& address);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Browse();
    void AppendLog(const QString& line);
    void Finished(WizardResult result);

    AuthoringContext context_;
    WizardWords words_;
    std::unique_ptr<FetchSession> session_;
    BackgroundTask* task_;
    QLineEdit* edtUrl_;
    QCheckBox* chkDebug_;
    QCheckBox* chkReferer_;
    QProgressBar* progress_;
    QPlainTextEdit* mmoLog_;
    QPushButton* btnBrowse_;
    QPushButton* btnOk_;
    WizardResult result_;
};

} // namespace corvane::engines::ui
