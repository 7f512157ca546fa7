#pragma once

#include "engines/EngineEditing.h"
#include "engines/ui/AuthoringContext.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace corvane::engines::ui {

class BackgroundTask;

// "引擎管理": creates or edits one engine: its list addresses, company-link
// template, paging, encoding, Referer flags, cookie and one template per
// field, with a match test against a live page, the automatic setting, the
// wizard, the batch URL list and the site login.
class TfrmTesk : public QDialog {
    Q_OBJECT

public:
    struct Request {
        std::optional<std::int64_t> engineId; // edit mode; a new engine without it
        int kind = 0;                         // 0 category engine, 1 keyword engine
        std::int64_t region = -1;             // category of a new engine
        std::int64_t industry = -1;
    };

    TfrmTesk(const AuthoringContext& context, const Request& request, QWidget* parent = nullptr);
    ~TfrmTesk() override;

    // The saved engine's id (after OK).
    std::optional<std::int64_t> SavedId() const { return savedId_; }
    // Called when the copy dialog changed other engines.
    void SetEnginesChanged(std::function<void()> changed) { enginesChanged_ = std::move(changed); }

    // What the controls hold now, as the core reads an editor.
    EditorEngine Controls() const;
    const std::vector<TCom>& Rows() const { return rows_; }

private:
    void BuildEngineTab(QWidget* tab);
    void BuildTemplateTab(QWidget* tab);
    void BuildTestTab(QWidget* tab);
    void ShowControls(const EditorEngine& engine);
    void ShowTemplates();
    void ChooseKind();
    void ShowCookie(const QString& cookie);
    // A template as its list cell shows it: on one line, breaks marked.
    static QString CellText(const std::string& fieldTemplate);

    // TeskFrmActions.cpp
    void Confirm();
    void SelectTemplateRow();
    void SaveTemplate();
    void InsertPairMarker();
    void ClearTemplates();
    void CopyToEngines();
    void PrepareTest();
    void Test();
    void SelectTestRow();
    void AutoSet();
    void RunWizard();
    void SiteLogin();
    void BatchUrls();
    void Help();
    void Refuse(const EditorProblem& problem);
    QWidget* ControlOf(EditorControl control) const;

    AuthoringContext context_;
    Request request_;
    std::vector<TCom> rows_;
    std::vector<std::string> templates_; // GBK, one per row
    std::optional<std::int64_t> savedId_;
    std::function<void()> enginesChanged_;
    std::unique_ptr<FetchSession> session_;
    BackgroundTask* task_;

    QTabWidget* tabs_;
    QRadioButton* rbCategory_;
    QRadioButton* rbKeyword_;
    QLineEdit* edtName_;
    QPlainTextEdit* mmoNote_;
    QComboBox* cmbEncoding_;
    QLineEdit* edtIndexUrl_;
    QLineEdit* edtListUrl_;
    QLineEdit* edtListTemplate_;
    QLabel* lblPageCount_;
    QSpinBox* spnPageCount_;
    QLineEdit* edtPageParameter_;
    QSpinBox* spnStartPage_;
    QCheckBox* chkReferer_;
    QCheckBox* chkPageNoReferer_;
    QLabel* lblCookie_;
    QPlainTextEdit* mmoCookie_;
    QTableWidget* tblTemplates_;
    QPlainTextEdit* mmoTemplate_;
    QPushButton* btnCopy_;
    QPushButton* btnClearAll_;
    QLineEdit* edtTestUrl_;
    QTableWidget* tblTest_;
    QPlainTextEdit* mmoTestResult_;
    std::vector<std::string> testResults_;
    QList<QPushButton*> networkButtons_;
};

} // namespace corvane::engines::ui
