/*
 * The export dialog: it collects a target file, a field list and the records to take, and runs the
 * export on the GUI thread. Export checks the input and builds the request, ChosenCondition turns
 * the radio buttons into a condition, and Run plans and executes it. While running_ holds a
 * ProgressPump an export is in progress; reject then asks it to stop instead of closing, and Run
 * closes the dialog once the work has ended. Given a ready query, the dialog hides the site and
 * range choices and uses that query.
 */
#include "tools/ui/TfrmExport.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/dialogs/EnginePickerDialog.h"
#include "base/DebugLog.h"
#include "results/RecordScope.h"
#include "results/ui/BusyCursor.h"
#include "store/DataStore.h"
#include "tools/ExportFields.h"
#include "tools/ToolsError.h"
#include "tools/ui/ProgressPump.h"
#include "tools/ui/TfrmExportField.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

// Entries before this index are the fixed ones; later ones come from the chooser.
int CustomEntriesFrom() {
    return static_cast<int>(tools::FixedFieldEntries().size());
}

QString SaveFilter() {
    QStringList filters;
    for (const tools::ExportFileType& type : tools::ExportFileTypes()) {
        // Builds entries such as text(*.xls), joined by the ;; that QFileDialog expects.
        // AskExportFile reads the extension back out of this form, so the two must change
        // together.
        filters << QStringLiteral("%1(*%2)").arg(FromUtf8(type.description),
                                                 FromUtf8(type.extension));
    }
    return filters.join(QStringLiteral(";;"));
}

QString AskExportFile(QWidget* parent, const QString& filter) {
    QString chosenFilter;
    QString file =
        QFileDialog::getSaveFileName(parent, QStringLiteral("导出数据"), {}, filter, &chosenFilter);
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) {
        // The filter reads "...(*.xls)": the name takes its extension.
        const qsizetype star = chosenFilter.lastIndexOf(QLatin1Char('*'));
        // What follows the star is .xls) and dropping the last character leaves .xls.
        file += chosenFilter.mid(star + 1).chopped(1);
    }
    return file;
}

} // namespace

TfrmExport::TfrmExport(store::DataStore& store, const tools::DialogScope& scope,
                       std::optional<results::SqlCondition> query, QWidget* parent)
    : QDialog(parent), store_(store), scope_(scope), query_(std::move(query)),
      askFile_(AskExportFile), askEngines_([&store](QWidget* parent) {
          return EnginePickerDialog::Pick(store.Main(), parent);
      }) {
    setObjectName(QStringLiteral("TfrmExport"));
    setWindowTitle(QStringLiteral("导出数据"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("导出数据功能可以按您的要求自定义导出多种数据"), this);
    header->setObjectName(QStringLiteral("headerLabel"));
    layout->addWidget(header);

    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setAccessibleName(QStringLiteral("导出文件"));
    edtFile->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("浏览"), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("导出文件："), fileRow);
    auto* fieldRow = new QHBoxLayout;
    cboFields = new QComboBox(this);
    cboFields->setObjectName(QStringLiteral("cboFields"));
    cboFields->setAccessibleName(QStringLiteral("导出字段"));
    for (std::string_view entry : tools::FixedFieldEntries()) {
        cboFields->addItem(FromUtf8(entry));
    }
    auto* custom = new QPushButton(QStringLiteral("自定义"), this);
    custom->setObjectName(QStringLiteral("btnCustom"));
    fieldRow->addWidget(cboFields, 1);
    fieldRow->addWidget(custom);
    form->addRow(QStringLiteral("导出字段："), fieldRow);
    layout->addLayout(form);

    // All three groups are built in either mode and only hidden afterwards, so the pointers to
    // their buttons are valid whichever mode is on.
    layout->addWidget(BuildSiteGroup());
    layout->addWidget(BuildRangeGroup());
    layout->addWidget(BuildQueryGroup());
    const bool queryMode = query_.has_value();
    grpSite->setVisible(!queryMode);
    grpRange->setVisible(!queryMode);
    grpQuery->setVisible(queryMode);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOk->setObjectName(QStringLiteral("okButton"));
    btnOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(btnOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("exportProgress"));
    progress_->setValue(0);
    progress_->hide(); // shown once an export starts
    layout->addWidget(progress_);

    connect(browse, &QPushButton::clicked, this, &TfrmExport::Browse);
    connect(custom, &QPushButton::clicked, this, &TfrmExport::ChooseFields);
    connect(btnOk, &QPushButton::clicked, this, &TfrmExport::Export);
    connect(cancel, &QPushButton::clicked, this, &TfrmExport::reject);
}

// Defined here because deleting the pump held by running_ needs the complete ProgressPump type,
// which this source includes.
TfrmExport::~TfrmExport() = default;

// The group must already have a layout, as the button is added to it. Radio buttons with the same
// parent exclude each other, so the choices of one group do not disturb those of another.
QRadioButton* TfrmExport::AddChoice(QGroupBox* group, const char* caption, const char* objectName) {
    auto* choice = new QRadioButton(QString::fromUtf8(caption), group);
    choice->setObjectName(QString::fromLatin1(objectName));
    group->layout()->addWidget(choice);
    return choice;
}

QWidget* TfrmExport::BuildSiteGroup() {
    grpSite = new QGroupBox(QStringLiteral("导出网站："), this);
    grpSite->setObjectName(QStringLiteral("grpSite"));
    // The layout installs itself on the group, which is what AddChoice relies on; the returned
    // pointer is not needed.
    new QHBoxLayout(grpSite);
    rbAllEngines = AddChoice(grpSite, "全部引擎", "rbAllEngines");
    rbCategory = AddChoice(grpSite, "当前分类", "rbCategory");
    rbEngine = AddChoice(grpSite, "当前引擎", "rbEngine");
    rbEngines = AddChoice(grpSite, "指定引擎", "rbEngines");
    edtEngineIds = new QLineEdit(grpSite);
    edtEngineIds->setObjectName(QStringLiteral("edtEngineIds"));
    edtEngineIds->setAccessibleName(QStringLiteral("指定引擎"));
    edtEngineIds->setPlaceholderText(QStringLiteral("1,2,3"));
    grpSite->layout()->addWidget(edtEngineIds);
    btnChooseEngines = new QPushButton(QStringLiteral("选择"), grpSite);
    btnChooseEngines->setObjectName(QStringLiteral("btnChooseEngines"));
    // Matches rbEngines, which starts unchecked; the toggled connection below keeps the two in
    // step from then on.
    btnChooseEngines->setEnabled(false);
    grpSite->layout()->addWidget(btnChooseEngines);
    // The category is the fallback. If the scope has an engine, checking rbEngine below takes the
    // mark away from it again.
    rbCategory->setChecked(true);
    if (tools::HasEngine(scope_)) {
        rbEngine->setChecked(true);
    } else {
        rbEngine->setEnabled(false);
    }
    // textEdited fires for typing only, not for setText, so filling the box from code does not
    // change the choice.
    connect(edtEngineIds, &QLineEdit::textEdited, rbEngines,
            [this] { rbEngines->setChecked(true); });
    connect(rbEngines, &QRadioButton::toggled, btnChooseEngines, &QPushButton::setEnabled);
    connect(btnChooseEngines, &QPushButton::clicked, this, &TfrmExport::ChooseEngines);
    return grpSite;
}

QWidget* TfrmExport::BuildRangeGroup() {
    grpRange = new QGroupBox(QStringLiteral("数据范围："), this);
    grpRange->setObjectName(QStringLiteral("grpRange"));
    new QHBoxLayout(grpRange);
    rbAllData = AddChoice(grpRange, "全部数据", "rbAllData");
    rbNewData = AddChoice(grpRange, "最新数据", "rbNewData");
    rbTodayData = AddChoice(grpRange, "当天搜索数据", "rbTodayData");
    rbAllData->setChecked(true);
    return grpRange;
}

QWidget* TfrmExport::BuildQueryGroup() {
    grpQuery = new QGroupBox(QStringLiteral("导出范围："), this);
    grpQuery->setObjectName(QStringLiteral("grpQuery"));
    new QHBoxLayout(grpQuery);
    // Neither button is kept in a member, since ChosenCondition returns the query before it looks
    // at any choice.
    AddChoice(grpQuery, "查询结果", "rbQueryResult")->setChecked(true);
    // The query's records either way: a folder shown is a result of its own.
    AddChoice(grpQuery, "当前收藏夹", "rbFolder");
    return grpQuery;
}

void TfrmExport::Browse() {
    const QString file = askFile_(this, SaveFilter());
    // Cancelling keeps the file chosen before.
    if (!file.isEmpty()) {
        edtFile->setText(file);
    }
}

void TfrmExport::ChooseFields() {
    // Only a custom entry is handed to the chooser for further editing; for a fixed entry the
    // chooser starts with an empty preset.
    const QString preset =
        cboFields->currentIndex() >= CustomEntriesFrom() ? cboFields->currentText() : QString();
    TfrmExportField chooser(preset, this);
    if (chooser.exec() != QDialog::Accepted) {
        return;
    }
    const QString fields = chooser.Fields();
    // An empty or unchanged list adds nothing. Otherwise the new list goes to the end, behind the
    // fixed entries, which keeps the test against CustomEntriesFrom valid.
    if (!fields.isEmpty() && fields != preset) {
        cboFields->addItem(fields);
        cboFields->setCurrentIndex(cboFields->count() - 1);
    }
}

void TfrmExport::ChooseEngines() {
    const std::string ids = askEngines_(this);
    if (!ids.empty()) {
        edtEngineIds->setText(FromGbk(ids));
        // Set by hand because setText does not emit textEdited.
        rbEngines->setChecked(true);
    }
}

// An empty result means the user has already been told what is wrong, so Export returns without a
// message of its own. Other failures arrive as exceptions, which Export shows.
std::optional<results::SqlCondition> TfrmExport::ChosenCondition() {
    if (query_) {
        return query_;
    }
    tools::ExportSelection selection;
    if (rbAllEngines->isChecked()) {
        selection.scope = results::RecordScope::All();
    } else if (rbEngine->isChecked()) {
        selection.scope = tools::ScopeOf(scope_, tools::ScopeChoice::CurrentEngine);
    } else if (rbEngines->isChecked()) {
        const auto ids = results::ParseEngineIdList(ToGbk(edtEngineIds->text()));
        // Reached with a list that is not blank, since Export tests that first with a message of
        // its own; this one is for text that does not parse as engine numbers.
        if (!ids) {
            InfoBox(this, QStringLiteral("指定引擎只能是以逗号分隔的引擎编号，例如 1,2,3"));
            edtEngineIds->setFocus();
            return std::nullopt;
        }
        selection.scope = results::RecordScope::Engines(*ids);
    } else {
        selection.scope = tools::ScopeOf(scope_, tools::ScopeChoice::CurrentCategory);
    }
    // With all data chosen neither branch applies, and the range keeps the value it was created
    // with.
    if (rbNewData->isChecked()) {
        selection.range = tools::ExportSelection::Range::New;
    } else if (rbTodayData->isChecked()) {
        selection.range = tools::ExportSelection::Range::Today;
    }
    return tools::ExportCondition(store_.Main(), selection);
}

void TfrmExport::Export() {
    if (edtFile->text().trimmed().isEmpty()) {
        InfoBox(this, QStringLiteral("导出文件不能为空!"));
        edtFile->setFocus();
        return;
    }
    if (cboFields->currentText().isEmpty()) {
        InfoBox(this, QStringLiteral("导出字段不能为空，请重新输入"));
        cboFields->setFocus();
        return;
    }
    // Skipped for a ready query, where the engine group is hidden and the user could not correct
    // it.
    if (!query_ && rbEngines->isChecked() && edtEngineIds->text().trimmed().isEmpty()) {
        InfoBox(this, QStringLiteral("您选择了按指定引擎导出，请选择您要导出的引擎"));
        edtEngineIds->setFocus();
        return;
    }
    tools::ExportRequest request;
    request.file = std::filesystem::path(edtFile->text().toStdString());
    // Both the field list and the condition can throw; the text is shown and the dialog stays open
    // with the input intact.
    try {
        request.columns = tools::ExportColumns(cboFields->currentText().toStdString());
        auto condition = ChosenCondition();
        if (!condition) {
            return;
        }
        request.condition = std::move(*condition);
    } catch (const std::exception& error) {
        InfoBox(this, FromUtf8(error.what()));
        return;
    }
    Run(request);
}

void TfrmExport::Run(const tools::ExportRequest& request) {
    progress_->setValue(0);
    progress_->show();
    // The pump handles events during the export, so a second click on the button could otherwise
    // start another export inside this one.
    btnOk->setEnabled(false);
    // From here on reject only requests a stop. The way out through a declined question and the
    // normal end below both have to reset this, or the dialog could no longer be closed.
    running_ = std::make_unique<ProgressPump>(*progress_);
    QString message;
    bool failed = false;
    {
        const BusyCursor busy;
        try {
            const tools::ExportPlan plan = tools::PlanExport(store_.Cominfo(), request);
            // More than zero parts means the result will be split over several files, so the user
            // is asked before anything is written.
            if (plan.xlsParts > 0 && !AskYesNo(this, FromUtf8(tools::kSplitQuestion))) {
                running_.reset();
                btnOk->setEnabled(true);
                return;
            }
            tools::RunExport(store_.Cominfo(), request, plan, running_->Callback());
            message = FromUtf8(plan.format == tools::ExportFormat::Db ? tools::kDatabaseExportDone
                                                                      : tools::kExportDone);
        } catch (const tools::OperationStopped&) {
            DebugLog("export stopped by the user");
        } catch (const std::exception& error) {
            DebugLog(std::string("export failed: ") + error.what());
            message = FromUtf8(error.what());
            failed = true;
        }
    }
    // Read before the reset, which destroys the pump. A stop that came too late to interrupt the
    // export still closes the dialog, without a completion message.
    const bool closing = running_->Stopped();
    running_.reset();
    btnOk->setEnabled(true);
    if (closing) {
        QDialog::reject();
    } else if (failed) {
        WarnBox(this, message);
    } else if (!message.isEmpty()) {
        InfoBox(this, message);
    }
}

// Besides the cancel button, the Escape key and the window's close button end up here. Closing at
// once during an export could let the dialog be destroyed while Run is still using it.
void TfrmExport::reject() {
    if (running_) {
        running_->Stop(); // the export rolls back, then the dialog closes
        return;
    }
    QDialog::reject();
}

} // namespace corvane::app
