// The editor's buttons: save, template list, match test, automatic setting,
// wizard, site login, batch URLs, copy and help.
#include "engines/ui/TeskFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/AutoSetting.h"
#include "engines/TemplateTest.h"
#include "engines/ui/BackgroundTask.h"
#include "engines/ui/CookiesFrm.h"
#include "engines/ui/CopyFrm.h"
#include "engines/ui/PlUrlFrm.h"
#include "engines/ui/TaskGuidFrm.h"
#include "store/DataStore.h"
#include "store/Settings.h"
#include "templates/TextClean.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>

namespace corvane::engines::ui {
namespace {

// Both the template list and the test table are addressed with this index, so the two tables must
// keep the template in the same column.
constexpr int kTemplateColumn = 2;
constexpr int kResultColumn = 3;

// While it exists the cursor shows that the window works.
class BusyCursor {
public:
    // Override cursors form a stack, so this push has to be matched by exactly one restore, which
    // the destructor supplies on a return or an exception alike.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and pop an override that belongs to someone
    // else.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Gives -1 when nothing is selected, which callers must test before using the row as an index.
// With several cells selected, the row of the first item in the list counts.
int SelectedRow(const QTableWidget* table) {
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

} // namespace

QWidget* TfrmTesk::ControlOf(EditorControl control) const {
    switch (control) {
    case EditorControl::Name:
        return edtName_;
    case EditorControl::ListUrl:
        return edtListUrl_;
    case EditorControl::StartPage:
        return spnStartPage_;
    case EditorControl::PageCount:
        return spnPageCount_;
    case EditorControl::ListTemplate:
        return edtListTemplate_;
    }
    // Reached only for a value outside the cases above; returning a real widget keeps Refuse from
    // calling setFocus on a null pointer.
    return edtName_;
}

// The message comes first, then the first tab is raised so that the control at fault is on show
// when it gets the focus.
void TfrmTesk::Refuse(const EditorProblem& problem) {
    app::InfoBox(this, app::FromGbk(problem.message));
    tabs_->setCurrentIndex(0);
    ControlOf(problem.control)->setFocus();
}

// Validates what the controls hold, then writes it to the main database. The dialog is accepted
// only after a successful save; each refusal or failure returns early and leaves it open with the
// user's input intact.
void TfrmTesk::Confirm() {
    const EditorEngine engine = Controls();
    if (const auto problem = ValidateEditorEngine(engine, request_.kind)) {
        Refuse(*problem);
        return;
    }
    try {
        // Declared inside the try block, so unwinding restores the cursor before the catch handler
        // opens its message box.
        const BusyCursor busy;
        store::Database& main = context_.store.Main();
        const std::string& key = context_.settings.templateKey;
        // A false result means that the engine being edited has gone from the database; savedId_
        // then stays unset, so the caller is not told of a save.
        if (request_.engineId) {
            if (!SaveEditedEngine(main, *request_.engineId, engine, rows_, key)) {
                app::ErrorBox(this, QStringLiteral("该引擎已不存在，无法保存。"));
                return;
            }
            savedId_ = request_.engineId;
        } else {
            savedId_ =
                SaveNewEngine(main, engine, rows_, {request_.region, request_.industry}, key);
        }
    } catch (const std::exception& error) {
        app::ErrorBox(this, QStringLiteral("引擎保存失败：") + app::FromUtf8(error.what()));
        return;
    }
    accept();
}

// Table rows and templates_ share one index, so the selected row picks the full template directly.
// No selection empties the editor.
void TfrmTesk::SelectTemplateRow() {
    const int row = SelectedRow(tblTemplates_);
    mmoTemplate_->setPlainText(row < 0 ? QString()
                                       : app::FromGbk(templates_[static_cast<std::size_t>(row)]));
}

void TfrmTesk::SaveTemplate() {
    const int row = SelectedRow(tblTemplates_);
    if (row < 0) {
        return;
    }
    std::string& fieldTemplate = templates_[static_cast<std::size_t>(row)];
    fieldTemplate = TypedTemplate(app::ToGbk(mmoTemplate_->toPlainText()), fieldTemplate);
    // The cell gets the one-line form only. templates_ remains the source of the full text and is
    // not read back from the table.
    tblTemplates_->item(row, kTemplateColumn)
        ->setText(CellText(templates_[static_cast<std::size_t>(row)]));
}

// Inserts at the text cursor, replacing any selected text. The stored template changes only when
// SaveTemplate runs.
void TfrmTesk::InsertPairMarker() {
    mmoTemplate_->insertPlainText(QStringLiteral("(:SP:)"));
    mmoTemplate_->setFocus();
}

// Empties the strings but keeps the elements, because other methods index templates_ by table row
// and need one entry per row.
void TfrmTesk::ClearTemplates() {
    for (std::string& fieldTemplate : templates_) {
        fieldTemplate.clear();
    }
    ShowTemplates();
    mmoTemplate_->clear();
}

// Hands over the templates as the dialog holds them now, whether or not the engine has been saved.
// The callback is optional, and calling an empty std::function would throw, hence the second test.
void TfrmTesk::CopyToEngines() {
    TfrmCopy copy(context_.store.Main(), context_.settings.templateKey, rows_, templates_,
                  edtName_->text(), this);
    if (copy.exec() == QDialog::Accepted && enginesChanged_) {
        enginesChanged_();
    }
}

// Rebuilds the test table with one line per row and blank results, so nothing from an earlier test
// remains visible while a new one runs. The table owns the items and deletes those that setItem
// replaces.
void TfrmTesk::PrepareTest() {
    tblTest_->setRowCount(static_cast<int>(rows_.size()));
    testResults_.assign(rows_.size(), std::string());
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const int row = static_cast<int>(k);
        tblTest_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        tblTest_->setItem(row, 1, new QTableWidgetItem(app::FromGbk(rows_[k].caption)));
        tblTest_->setItem(row, kTemplateColumn, new QTableWidgetItem(CellText(templates_[k])));
        tblTest_->setItem(row, kResultColumn, new QTableWidgetItem(QString()));
    }
    mmoTestResult_->clear();
}

void TfrmTesk::Test() {
    const QString address = edtTestUrl_->text().trimmed();
    if (address.isEmpty()) {
        app::InfoBox(this, QStringLiteral("网址不能为空!"));
        edtTestUrl_->setFocus();
        return;
    }
    // Must come before the task starts: the result handler writes into items that are created
    // here.
    PrepareTest();
    const EditorEngine engine = Controls();
    const PageFetch fetch = FetchThrough(*session_);
    // The first function works on captured copies and has no access to the dialog, so later edits
    // in the controls do not affect a running test. The second one receives the results and
    // updates the widgets.
    task_->Run<std::vector<std::string>>(
        [engine, fetch, url = app::ToGbk(address)] {
            return MatchTestResults(FetchCompanyPage(engine, url, fetch), engine.fieldTemplates);
        },
        [this](std::vector<std::string> results) {
            testResults_ = std::move(results);
            // Results are matched to table lines by position, so there may be no more of them than
            // rows prepared; item() returns null beyond the last line.
            for (std::size_t k = 0; k < testResults_.size(); ++k) {
                tblTest_->item(static_cast<int>(k), kResultColumn)
                    ->setText(app::FromGbk(testResults_[k]));
            }
            app::InfoBox(this, QStringLiteral("测试完成"));
        });
}

void TfrmTesk::SelectTestRow() {
    const int row = SelectedRow(tblTest_);
    // Covers both no selection (-1) and a row without a result, as when testResults_ is still
    // empty.
    const bool known = row >= 0 && static_cast<std::size_t>(row) < testResults_.size();
    mmoTestResult_->setPlainText(known ? app::FromGbk(testResults_[static_cast<std::size_t>(row)])
                                       : QString());
}

void TfrmTesk::AutoSet() {
    const EditorEngine engine = Controls();
    const std::string patterns = store::ReadSettingOrDefault(context_.store.Cominfo(), "maxpagecs");
    const PageFetch fetch = FetchThrough(*session_);
    // Set by hand rather than with BusyCursor, which would restore the cursor when this function
    // returns, while the task is still running. The result handler undoes it instead.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool started = task_->Run<AutoSetResult>(
        [engine, rows = rows_, patterns, fetch] {
            return AutoSetEngine(engine, rows, patterns, fetch);
        },
        [this](AutoSetResult result) {
            QApplication::restoreOverrideCursor();
            // A problem leaves the page count and the templates as they were.
            if (result.problem) {
                Refuse(*result.problem);
                return;
            }
            // Blank text keeps the current page count; "12" sets 12, and text that is not a number
            // converts to 0.
            if (!TrimControl(result.pageCount).empty()) {
                spnPageCount_->setValue(app::FromGbk(result.pageCount).toInt());
            }
            templates_ = std::move(result.fieldTemplates);
            ShowTemplates();
        });
    // When the task did not start, the result handler will not restore the cursor, so it is done
    // here.
    if (!started) {
        QApplication::restoreOverrideCursor();
    }
}

void TfrmTesk::RunWizard() {
    TfrmTaskGuid wizard(context_, rows_, this);
    if (wizard.exec() != QDialog::Accepted || !wizard.Result().FoundTemplates()) {
        return;
    }
    // Refers to data inside the wizard, which therefore has to outlive the assignments below.
    const WizardResult& result = wizard.Result();
    edtListUrl_->setText(app::FromGbk(result.listUrlTemplate));
    edtListTemplate_->setText(app::FromGbk(result.companyLinkTemplate));
    templates_ = result.fieldTemplates;
    // Restores one template per row: missing entries are added as empty strings and surplus ones
    // are cut.
    templates_.resize(rows_.size());
    ShowTemplates();
    // Encoding and page count are taken from a complete run only. A page count already entered
    // wins: 0 is replaced, 5 stays 5.
    if (result.complete) {
        cmbEncoding_->setCurrentIndex(result.encoding);
        if (spnPageCount_->value() == 0) {
            spnPageCount_->setValue(result.pageCount);
        }
    }
}

// The cookie text decides, not how the dialog was closed; empty text keeps the present cookie.
void TfrmTesk::SiteLogin() {
    TfrmCookies login(this);
    login.exec();
    if (!login.CookieText().isEmpty()) {
        ShowCookie(login.CookieText());
    }
}

// The edit field holds all addresses joined by '^', so "a^^b" is passed on as "a" and "b". The
// list is written back however the dialog was closed.
void TfrmTesk::BatchUrls() {
    TfrmplUrl list(edtListUrl_->text().split(QLatin1Char('^'), Qt::SkipEmptyParts), this);
    list.exec();
    edtListUrl_->setText(list.Urls().join(QLatin1Char('^')));
}

void TfrmTesk::Help() {
    const QString file = QString::fromStdString((context_.store.Folder() / "help.url").string());
    // Opening is tried only if the file exists, and either failure leads to the same message.
    if (!QFile::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        app::InfoBox(this, QStringLiteral("没有找到帮助文件：") + file +
                               QStringLiteral("\n编写引擎的说明见 docs/writing-engines.md。"));
    }
}

} // namespace corvane::engines::ui
