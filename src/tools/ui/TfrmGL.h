#pragma once

#include "tools/DialogScope.h"
#include "tools/DuplicateFilter.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace corvane::store {
class DataStore;
}

namespace corvane::app {

class ProgressPump;

// The duplicate filter "过滤重复数据": a field and a scope, then the run
// with its progress, then the number of records deleted.
class TfrmGL : public QDialog {
    Q_OBJECT

public:
    TfrmGL(store::DataStore& store, const tools::DialogScope& scope, QWidget* parent = nullptr);
    ~TfrmGL() override;

    // "下一步(&N)>": runs the filter once; afterwards "完成(&C)" closes.
    void Next();
    // Records deleted by the run; 0 before it.
    std::int64_t Deleted() const { return deleted_; }
    void reject() override;

private:
    QWidget* BuildChoicePage();
    QWidget* BuildProgressPage();
    QWidget* BuildResultPage();
    void Run();

    store::DataStore& store_;
    tools::DialogScope scope_;
    std::vector<tools::DuplicateField> fields_;
    std::unique_ptr<ProgressPump> running_;
    bool finished_ = false;
    std::int64_t deleted_ = 0;

    QStackedWidget* pages_ = nullptr;
    QComboBox* cboField = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbEngine = nullptr;
    QRadioButton* rbCategory = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace corvane::app
