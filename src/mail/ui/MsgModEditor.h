#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// The tab "邮件模板" of the mail settings window: the named templates
// (table MsgMod) with their merge items. The window keeps the tab hidden and
// this program defines no insertable items, but the editor works.
class MsgModEditor : public QWidget {
    Q_OBJECT

public:
    explicit MsgModEditor(store::Database& cominfo, QWidget* parent = nullptr);

    void Reload();

private:
    void LoadSelected(int row);
    void InsertItem(int row);
    void Add();
    void Delete();

    store::Database& cominfo_;
    QTableWidget* grdMods = nullptr;
    QLineEdit* edtModName = nullptr;
    QPlainTextEdit* mmoModText = nullptr;
    QPlainTextEdit* mmoModEdtName = nullptr;
    QTableWidget* grdItems = nullptr; // caption, control name
};

} // namespace corvane::app
