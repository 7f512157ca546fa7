/*
 * Runs the engine commands of the main window on whichever engine list is current. A handler
 * checks the selected row or category, asks the user where needed, calls the engine operation on
 * the store, and then brings the list in line by appending, reloading or removing rows.
 * AppendStored and ReloadStored read the engine back from the database, so a row shows what was
 * stored and not what was asked for. Copy and paste are linked by copied_, which holds an engine
 * ID.
 */
#include "app/EngineListCommands.h"

#include "app/EngineListModel.h"
#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/MoveEngineDialog.h"
#include "app/base/FileDialogs.h"
#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"
#include "base/DebugLog.h"
#include "collect/EngineItems.h"
#include "engines/EngineError.h"
#include "engines/EngineFiles.h"
#include "engines/EngineOperations.h"
#include "engines/EngineTarget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>

namespace corvane::app {
namespace {

// A busy cursor for the length of a command.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on early returns and exceptions too; a copy would restore twice, hence no copying.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

QString EngineFileFilter() {
    return QString::fromUtf8(kEngineFileFilter);
}

} // namespace

EngineListCommands::EngineListCommands(TfrmMain& window) : QObject(&window), window_(window) {
    Wire();
}

void EngineListCommands::Wire() {
    // The window's actions must exist before this runs. Using this object as context ends the
    // connections with it.
    const auto on = [this](Command command, void (EngineListCommands::*handler)()) {
        connect(window_.Action(command), &QAction::triggered, this, handler);
    };
    on(Command::NewEngine, &EngineListCommands::NewEngine);
    on(Command::EditEngine, &EngineListCommands::EditEngine);
    on(Command::DeleteEngine, &EngineListCommands::DeleteEngine);
    on(Command::CopyEngine, &EngineListCommands::CopyEngine);
    on(Command::PasteEngine, &EngineListCommands::PasteEngine);
    on(Command::MoveEngine, &EngineListCommands::MoveEngine);
    on(Command::MoveUp, &EngineListCommands::MoveUp);
    on(Command::MoveDown, &EngineListCommands::MoveDown);
    on(Command::ClearData, &EngineListCommands::ClearData);
    on(Command::ResetAll, &EngineListCommands::ResetAll);
    on(Command::ImportEngine, &EngineListCommands::ImportEngines);
    // Both import commands share one handler: the target comes from the selected category,
    // whichever menu was used.
    on(Command::ImportEngineList, &EngineListCommands::ImportEngines);
    on(Command::ExportEngine, &EngineListCommands::ExportEngine);
    on(Command::ExportCategory, &EngineListCommands::ExportCategory);
    // Nothing has been copied yet; CopyEngine turns it on.
    window_.Action(Command::PasteEngine)->setEnabled(false);
}

int EngineListCommands::SelectedRow() const {
    const QModelIndex current = window_.CurrentEngineView()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EngineListCommands::SelectRow(int row) {
    QTableView* view = window_.CurrentEngineView();
    // A row of -1 leaves the current item alone but still refreshes the commands, so the result of
    // AppendStored can be passed straight in.
    if (row >= 0) {
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    UpdateListCommands();
}

int EngineListCommands::AppendStored(EngineListModel& list, std::int64_t id) {
    auto items = collect::LoadEngineItems(window_.Store().Main(), {id}, list.KeywordList(),
                                          window_.Settings().templateKey);
    // Nothing loaded means the engine is not in the database; the list stays as it is.
    if (items.empty()) {
        return -1;
    }
    list.Append(std::move(items.front()));
    return list.Count() - 1;
}

void EngineListCommands::ReloadStored(EngineListModel& list, int row) {
    auto items = collect::LoadEngineItems(window_.Store().Main(), {list.Item(row).engine.id},
                                          list.KeywordList(), window_.Settings().templateKey);
    if (!items.empty()) {
        // The tick is taken over from the row on show, so a reload does not lose the user's
        // choice. If the engine is no longer stored, the old row stays.
        items.front().ticked = list.Item(row).ticked;
        list.Replace(row, std::move(items.front()));
    }
}

void EngineListCommands::NewEngine() {
    const auto node = window_.SelectedCategory();
    if (!node) {
        return;
    }
    const EngineEditor& editor = window_.Shell().Editor();
    // The editor is a callable that may not be installed; an empty one tests false.
    if (!editor) {
        InfoBox(&window_, QStringLiteral("引擎编辑器尚未安装"));
        return;
    }
    EngineEditRequest request;
    request.keywordEngine = window_.KeywordListShown();
    // Just one of the two is filled: an industry node gives the industry, any other kind its ID as
    // region.
    if (node->Kind == engines::SortKind::Industry) {
        request.industry = node->ID;
    } else {
        request.region = node->ID;
    }
    const auto id = editor(&window_, request);
    if (!id) {
        return;
    }
    // Uses the list kind noted before the editor opened, so the new row goes to the list the
    // engine was made for.
    EngineListModel& list = window_.EngineList(request.keywordEngine);
    SelectRow(AppendStored(list, *id));
}

void EngineListCommands::EditEngine() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const EngineEditor& editor = window_.Shell().Editor();
    if (!editor) {
        InfoBox(&window_, QStringLiteral("引擎编辑器尚未安装"));
        return;
    }
    EngineListModel& list = window_.CurrentEngineList();
    EngineEditRequest request;
    request.engineId = list.Item(row).engine.id;
    request.keywordEngine = list.KeywordList();
    // The editor returns an ID only when it saved; otherwise the row needs no reload.
    if (editor(&window_, request)) {
        ReloadStored(list, row);
    }
}

void EngineListCommands::DeleteEngine() {
    const int row = SelectedRow();
    // The row is tested first, so the question is not asked when nothing is selected.
    if (row < 0 || !AskYesNo(&window_, QStringLiteral("您确定要删除该记录吗?"))) {
        return;
    }
    EngineListModel& list = window_.CurrentEngineList();
    // Deleted in the database first, while the row still supplies the ID; if this throws, the row
    // stays on show.
    engines::DeleteEngine(window_.Store().Main(), list.Item(row).engine.id);
    list.Remove(row);
    UpdateListCommands();
}

void EngineListCommands::CopyEngine() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    // Only the ID is kept, not the engine's content, so the engine can be gone by the time of
    // pasting; PasteEngine then warns.
    copied_ = window_.CurrentEngineList().Item(row).engine.id;
    window_.Action(Command::PasteEngine)->setEnabled(true);
}

void EngineListCommands::PasteEngine() {
    const auto node = window_.SelectedCategory();
    if (!copied_ || !node) {
        return;
    }
    const auto target = engines::TargetForNode(*node, window_.KeywordListShown());
    if (!target) {
        return; // a root files nowhere
    }
    const auto id = engines::PasteEngine(window_.Store().Main(), *copied_, *target);
    if (!id) {
        WarnBox(&window_, QStringLiteral("复制的引擎已不存在"));
        return;
    }
    SelectRow(AppendStored(window_.CurrentEngineList(), *id));
}

void EngineListCommands::MoveEngine() {
    const int row = SelectedRow();
    // Keyword engines belong to no category, so there is nowhere to move them.
    if (row < 0 || window_.KeywordListShown()) {
        return;
    }
    EngineListModel& list = window_.CurrentEngineList();
    TfrmMoveEngine dialog(window_.Store().Main(), &window_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const auto target = dialog.Target();
    if (!target) {
        return;
    }
    const auto result =
        engines::MoveEngine(window_.Store().Main(), list.Item(row).engine.id, *target);
    // Any other result leaves the list as it was. After a move the engine belongs to another
    // category, so its row goes and the rest are numbered again.
    if (result == engines::MoveResult::Moved) {
        list.Remove(row);
        list.Renumber();
        UpdateListCommands();
    }
}

void EngineListCommands::MoveUp() {
    const int row = SelectedRow();
    // Covers both no selection (-1) and the top row (0).
    if (row <= 0) {
        return;
    }
    window_.CurrentEngineList().MoveRow(row, row - 1);
    // The selection follows the engine, so pressing again moves the same one further.
    SelectRow(row - 1);
}

void EngineListCommands::MoveDown() {
    const int row = SelectedRow();
    EngineListModel& list = window_.CurrentEngineList();
    // With 5 rows, row 4 is the last and stops here, as 4 + 1 is not below 5.
    if (row < 0 || row + 1 >= list.Count()) {
        return;
    }
    list.MoveRow(row, row + 1);
    SelectRow(row + 1);
}

void EngineListCommands::ClearData() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    // Needs a name: an unnamed temporary would restore the cursor at once.
    const BusyCursor busy;
    EngineListModel& list = window_.CurrentEngineList();
    engines::ClearEngineData(window_.Store().Main(), window_.Store().Cominfo(),
                             list.Item(row).engine.id);
    ReloadStored(list, row);
    // The results on show may be rows that were just cleared.
    window_.ResultList().Clear();
}

void EngineListCommands::ResetAll() {
    if (!AskYesNo(&window_, QStringLiteral("您确定重置当前类别所有引擎吗？"))) {
        return;
    }
    engines::EngineFilter filter;
    // The keyword list is reset as a whole and needs no category; otherwise the selected node sets
    // the filter, and a node with ID 0 is refused.
    if (window_.KeywordListShown()) {
        filter.keyword = true;
    } else {
        const auto node = window_.SelectedCategory();
        if (!node || node->ID == 0) {
            return;
        }
        filter = engines::FilterForNode(*node, window_.TaskEngineIds());
    }
    const BusyCursor busy;
    // One call resets all engines of the filter; the loop below then only re-reads the rows on
    // show, which keep their ticks.
    engines::ResetAllEngines(window_.Store().Main(), window_.Store().Cominfo(), filter);
    EngineListModel& list = window_.CurrentEngineList();
    for (int row = 0; row < list.Count(); ++row) {
        ReloadStored(list, row);
    }
    window_.ResultList().Clear();
}

void EngineListCommands::ImportEngines() {
    const auto node = window_.SelectedCategory();
    if (!node) {
        return;
    }
    const auto target = engines::TargetForNode(*node, window_.KeywordListShown());
    // A node that cannot hold engines ends the command before the user is asked for a file.
    if (!target) {
        return;
    }
    // Engine files written by the practice site land in the data folder.
    const QString file =
        AskOpenFile(&window_, QStringLiteral("导入引擎"),
                    QString::fromStdString(window_.Store().Folder().string()), EngineFileFilter());
    if (file.isEmpty()) {
        return;
    }
    try {
        // Declared inside the try block, so the normal cursor is back before a message box opens,
        // on success as on failure.
        const BusyCursor busy;
        const engines::ImportResult imported = engines::ImportEngines(
            window_.Store().Main(), PathOf(file), *target, window_.Settings().templateKey);
        EngineListModel& list = window_.CurrentEngineList();
        // Appended in the order the import returned them. The selection is not moved.
        for (std::int64_t id : imported.ids) {
            AppendStored(list, id);
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("engine import failed: ") + error.what());
        WarnBox(&window_, QStringLiteral("引擎导入失败!"));
        return;
    }
    InfoBox(&window_, QStringLiteral("引擎导入成功!"));
}

void EngineListCommands::ExportEngine() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const collect::TEngine& engine = window_.CurrentEngineList().Item(row).engine;
    // A slash would be read as a folder separator: "a/b" is proposed as "a_b.cpt".
    const QString proposed = FromGbk(engine.name).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString file = AskSaveFile(&window_, QStringLiteral("导出引擎"),
                                     proposed + QStringLiteral(".cpt"), EngineFileFilter());
    if (file.isEmpty()) {
        return;
    }
    try {
        if (!engines::ExportEngine(window_.Store().Main(), engine.id, PathOf(file),
                                   window_.Settings().templateKey)) {
            // Turns the false result into an exception, so a missing engine and a failed write end
            // in the same log line and warning.
            throw engines::EngineError("the engine is gone");
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("engine export failed: ") + error.what());
        WarnBox(&window_, QStringLiteral("引擎导出失败!"));
        return;
    }
    InfoBox(&window_, QStringLiteral("引擎导出成功!"));
}

void EngineListCommands::ExportCategory() {
    const auto node = window_.SelectedCategory();
    // Looks at the category list even while the keyword list is shown, because the export follows
    // the category node.
    if (!node || window_.EngineList(false).Count() == 0) {
        return;
    }
    const QString file =
        AskSaveFile(&window_, QStringLiteral("导出当前分类"),
                    FromGbk(node->Name) + QStringLiteral(".cpt"), EngineFileFilter());
    if (file.isEmpty()) {
        return;
    }
    try {
        engines::ExportCategory(window_.Store().Main(),
                                engines::FilterForNode(*node, window_.TaskEngineIds()),
                                PathOf(file), window_.Settings().templateKey);
    } catch (const std::exception& error) {
        DebugLog(std::string("category export failed: ") + error.what());
        WarnBox(&window_, QStringLiteral("引擎导出失败!"));
    }
}

void EngineListCommands::ShowListMenu(QTableView* view, const QPoint& at) {
    QMenu menu(&window_);
    menu.addAction(window_.Action(Command::CopyEngine));
    menu.addAction(window_.Action(Command::PasteEngine));
    QAction* move = window_.Action(Command::MoveEngine);
    // The action is shared with the window, so it is set both ways each time the menu opens.
    move->setVisible(!window_.KeywordListShown()); // keyword engines have no category
    menu.addAction(move);
    menu.addSeparator();
    menu.addAction(window_.Action(Command::DeleteEngine));
    menu.addSeparator();
    menu.addAction(window_.Action(Command::ImportEngine));
    menu.addAction(window_.Action(Command::ExportEngine));
    menu.addAction(window_.Action(Command::ExportData));
    menu.addSeparator();
    menu.addAction(window_.Action(Command::ClearData));
    menu.addAction(window_.Action(Command::ResetAll));
    menu.exec(view->viewport()->mapToGlobal(at));
}

// Must run after each change of selection or row count. With 3 rows, row 0 allows only down, row 2
// only up, and no row disables all three. Paste is left out, since it depends on copied_ and not
// on the row.
void EngineListCommands::UpdateListCommands() {
    const int row = SelectedRow();
    const int count = window_.CurrentEngineList().Count();
    window_.Action(Command::CopyEngine)->setEnabled(row >= 0);
    window_.Action(Command::MoveUp)->setEnabled(row > 0);
    window_.Action(Command::MoveDown)->setEnabled(row >= 0 && row + 1 < count);
}

} // namespace corvane::app
