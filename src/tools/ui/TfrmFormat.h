#pragma once

#include "tools/DialogScope.h"
#include "tools/RecordFormatter.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace corvane::store {
class DataStore;
}

namespace corvane::app {

class ProgressPump;

// The record formatter "格式化记录": telephone and fax numbers into a
// layout, e-mail and home-page addresses into lower case, over a scope.
class TfrmFormat : public QDialog {
    Q_OBJECT

public:
    TfrmFormat(store::DataStore& store, const tools::DialogScope& scope, QWidget* parent = nullptr);
    ~TfrmFormat() override;

    tools::FormatRequest Request() const;
    // "确定(&O)": runs the formatter and closes when it is done.
    void Run();
    // Records changed by the run.
    std::int64_t Updated() const { return updated_; }
    void reject() override;

private:
    QComboBox* AddLayoutList(const char* objectName);

    store::DataStore& store_;
    tools::DialogScope scope_;
    std::unique_ptr<ProgressPump> running_;
    std::int64_t updated_ = 0;

    QComboBox* cboTel = nullptr;
    QComboBox* cboFax = nullptr;
    QCheckBox* chkEmail = nullptr;
    QCheckBox* chkUrl = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbEngine = nullptr;
    QRadioButton* rbCategory = nullptr;
    QPushButton* btnOk = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* lblCount = nullptr;
};

} // namespace corvane::app
