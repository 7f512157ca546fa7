#pragma once

#include "results/SqlCondition.h"
#include "tools/DialogScope.h"
#include "tools/Export.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace corvane::store {
class DataStore;
}

namespace corvane::app {

class ProgressPump;

// The export dialog "导出数据": a file (its extension picks the format), the
// fields, and the records (by engines and by date, or the query result).
class TfrmExport : public QDialog {
    Q_OBJECT

public:
    // Asks for the file to write; an empty text when the user cancelled.
    using FileAsker = std::function<QString(QWidget* parent, const QString& filter)>;
    // Asks which engines to export: their ids joined by ",", empty when cancelled.
    using EngineAsker = std::function<std::string(QWidget* parent)>;

    // `query`: the condition of the query result shown, when the dialog is
    // opened for it; the groups of engines and dates then give way to
    // "导出范围：".
    TfrmExport(store::DataStore& store, const tools::DialogScope& scope,
               std::optional<results::SqlCondition> query, QWidget* parent = nullptr);
    ~TfrmExport() override;

    void SetFileAsker(FileAsker asker) { askFile_ = std::move(asker); }
    void SetEngineAsker(EngineAsker asker) { askEngines_ = std::move(asker); }
    // "浏览": the save dialog listing the five file types.
    void Browse();
    // "选择": the engine picker; the ids ticked replace the engine-id input.
    void ChooseEngines();
    // "自定义": the field chooser; a new list of fields becomes an entry.
    void ChooseFields();
    // "确定(&O)": validates and exports; the dialog stays open.
    void Export();

    void reject() override;

private:
    QRadioButton* AddChoice(QGroupBox* group, const char* caption, const char* objectName);
    QWidget* BuildSiteGroup();
    QWidget* BuildRangeGroup();
    QWidget* BuildQueryGroup();
    // The records chosen; nullopt after a refused choice (its message shown).
    std::optional<results::SqlCondition> ChosenCondition();
    void Run(const tools::ExportRequest& request);

    store::DataStore& store_;
    tools::DialogScope scope_;
    std::optional<results::SqlCondition> query_;
    FileAsker askFile_;
    EngineAsker askEngines_;
    std::unique_ptr<ProgressPump> running_;

    QLineEdit* edtFile = nullptr;
    QComboBox* cboFields = nullptr;
    QGroupBox* grpSite = nullptr;
    QRadioButton* rbAllEngines = nullptr;
    QRadioButton* rbCategory = nullptr;
    QRadioButton* rbEngine = nullptr;
    QRadioButton* rbEngines = nullptr;
    QLineEdit* edtEngineIds = nullptr;
    QPushButton* btnChooseEngines = nullptr;
    QGroupBox* grpRange = nullptr;
    QRadioButton* rbAllData = nullptr;
    QRadioButton* rbNewData = nullptr;
    QRadioButton* rbTodayData = nullptr;
    QGroupBox* grpQuery = nullptr;
    QPushButton* btnOk = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace corvane::app
