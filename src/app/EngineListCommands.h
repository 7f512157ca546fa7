#pragma once

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

class QTableView;

namespace corvane::app {

class EngineListModel;
class TfrmMain;

// The commands on engines of the main window's lists: new and edit (through
// the installed editor), delete, copy and paste, move to another category,
// up and down, clear data, reset all, import and export of engine files, and
// the lists' pop-up menu. Every change goes through the core's engine
// operations; the lists then show the stored rows.
class EngineListCommands : public QObject {
    Q_OBJECT

public:
    explicit EngineListCommands(TfrmMain& window);

    void NewEngine();
    void EditEngine();
    void DeleteEngine();
    void CopyEngine();
    void PasteEngine();
    void MoveEngine();
    void MoveUp();
    void MoveDown();
    void ClearData();
    void ResetAll();
    void ImportEngines();
    void ExportEngine();
    void ExportCategory();

    std::optional<std::int64_t> CopiedEngine() const { return copied_; }

    // The list pop-up menu at a point of the view.
    void ShowListMenu(QTableView* view, const QPoint& at);
    // Enables copy, up and down for the current item of a list.
    void UpdateListCommands();

private:
    void Wire();
    // The current list's selected row, -1 without one.
    int SelectedRow() const;
    // Appends the stored engine to a list; the new row.
    int AppendStored(EngineListModel& list, std::int64_t id);
    void ReloadStored(EngineListModel& list, int row);
    void SelectRow(int row);

    TfrmMain& window_;
    std::optional<std::int64_t> copied_;
};

} // namespace corvane::app
