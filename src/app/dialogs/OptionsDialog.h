#pragma once

#include "shell/Options.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimeEdit;

namespace corvane::app {

class Secrets;
class Shell;
class SharedDatabaseTab;

// The options dialog "选项": search, proxy, power and schedule settings, and
// the shared database (next start). "确定(&O)" checks the values and stores
// every setting at once, so the next search uses them; it is refused while a
// search runs.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Returns the ids the engine picker chose (empty when cancelled).
    using PickEngines = std::function<std::string()>;
    // Called after the settings were stored.
    using Stored = std::function<void(const shell::OptionsValues&)>;

    // The shared database's password goes to `secrets`.
    OptionsDialog(Shell& shell, Secrets& secrets, Stored stored, QWidget* parent = nullptr);

    // What "添加(&A)" opens: the engine picker, unless a test gives its own.
    void SetEnginePicker(PickEngines pick) { pick_ = std::move(pick); }

    shell::OptionsValues Values() const;
    // The engine ids of the scheduled search as the dialog holds them.
    const std::string& TaskEngineIds() const { return taskEngineIds_; }

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildTaskTab();
    void Show(const shell::OptionsValues& values);
    void FillTaskEngines();
    void AddEngines();
    void RemoveEngine();
    void ClearEngines();
    void Confirm();
    QWidget* FieldOf(shell::OptionsField field) const;
    // Saves the shared database tab; false (with the reason shown) when it could not.
    bool SaveSharedDatabase();

    Shell& shell_;
    PickEngines pick_;
    Stored stored_;
    std::string taskEngineIds_;

    QTabWidget* pgcOptions = nullptr;
    SharedDatabaseTab* tabSharedDatabase = nullptr;

    QCheckBox* chkAutoStart = nullptr;
    QCheckBox* chkPowerAction = nullptr;
    QComboBox* cbPowerAction = nullptr;
    QCheckBox* chkPause = nullptr;
    QSpinBox* spnPauseEvery = nullptr;
    QSpinBox* spnPauseSeconds = nullptr;
    QSpinBox* spnMaxThread = nullptr;
    QSpinBox* spnMaxSearch = nullptr;
    QSpinBox* spnTimeOut = nullptr;
    QComboBox* cbAutoSave = nullptr;
    QSpinBox* spnMaxPerPage = nullptr;
    QCheckBox* chkProxy = nullptr;
    QLineEdit* edtProxyAddress = nullptr;
    QLineEdit* edtProxyPort = nullptr;
    QCheckBox* chkTask = nullptr;
    QTimeEdit* tmStart = nullptr;
    QCheckBox* chkTaskStop = nullptr;
    QTimeEdit* tmStop = nullptr;
    std::array<QCheckBox*, 7> chkDays{};
    QTableWidget* lsvTaskEngines = nullptr;
};

} // namespace corvane::app
