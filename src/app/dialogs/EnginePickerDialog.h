#pragma once

#include "shell/EnginePicker.h"

#include <QDialog>

#include <string>
#include <vector>

class QStandardItemModel;
class QTableView;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// The engine picker "任务列表": every engine with a check box; "确定(&O)"
// returns the ticked ids (refused while none is ticked), "取消(&C)" nothing.
class EnginePickerDialog : public QDialog {
    Q_OBJECT

public:
    explicit EnginePickerDialog(store::Database& main, QWidget* parent = nullptr);

    // Comma-separated ids in list order; empty unless confirmed.
    const std::string& Result() const { return result_; }
    QTableView* List() const { return list_; }

    // Opens the picker modally and returns its result.
    static std::string Pick(store::Database& main, QWidget* parent);

private:
    void Confirm();

    std::vector<shell::PickerEngine> engines_;
    QStandardItemModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    std::string result_;
};

} // namespace corvane::app
