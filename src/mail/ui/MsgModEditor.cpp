/*
 * Edits the named mail templates kept in the database. Reload fills the table grdMods from the
 * database, a double click copies a row into the inputs, and Add or Delete writes to the database
 * and then calls Reload, so the table is not patched by hand. Template text and control names are
 * kept in two separate memos, which InsertItem extends together. Texts are GBK in the store and
 * QString in the widgets, and are converted at each crossing.
 */
#include "mail/ui/MsgModEditor.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "mail/NamedTemplates.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

// Column order of grdMods, which Reload's cell array must follow. Only the name is visible; the
// hidden columns carry the rest of the record for LoadSelected and Delete. kColumns is the count:
// with kName at 0 and kEdtName at 4 it is 5.
enum ModColumn { kName = 0, kCode, kTag, kText, kEdtName, kColumns };

QPlainTextEdit* Memo(const char* objectName, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(objectName));
    return memo;
}

} // namespace

MsgModEditor::MsgModEditor(store::Database& cominfo, QWidget* parent)
    : QWidget(parent), cominfo_(cominfo) {
    setObjectName(QStringLiteral("msgModEditor"));
    auto* layout = new QHBoxLayout(this);
    grdMods = new QTableWidget(0, kColumns, this);
    grdMods->setObjectName(QStringLiteral("grdMods"));
    grdMods->setHorizontalHeaderLabels({QStringLiteral("模板名称"), QStringLiteral("modCode"),
                                        QStringLiteral("tag"), QStringLiteral("modText"),
                                        QStringLiteral("modEdtName")});
    for (int column = kCode; column < kColumns; ++column) {
        grdMods->setColumnHidden(column, true);
    }
    grdMods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMods->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMods->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMods->horizontalHeader()->setStretchLastSection(true);
    grdMods->verticalHeader()->hide();
    // The signal also passes the column, which the lambda leaves out: a double click anywhere in
    // the row loads it.
    connect(grdMods, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { LoadSelected(row); });
    layout->addWidget(grdMods, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    edtModName = new QLineEdit(QStringLiteral("新邮件模板"), this);
    edtModName->setObjectName(QStringLiteral("edtModName"));
    form->addRow(QStringLiteral("模板名称："), edtModName);
    right->addLayout(form);
    right->addWidget(new QLabel(QStringLiteral("双击该项目即可插入该项目到下面的模板"), this));
    grdItems = new QTableWidget(0, 2, this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setFont(QFont(QStringLiteral("Monospace"), 9));
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The hidden second column holds the control name that InsertItem puts into mmoModEdtName.
    grdItems->setColumnHidden(1, true);
    grdItems->horizontalHeader()->hide();
    grdItems->verticalHeader()->hide();
    grdItems->setStyleSheet(
        QStringLiteral("QTableWidget::item { background: green; color: white; }"
                       "QTableWidget::item:selected { border: 1px solid red; }"));
    connect(grdItems, &QTableWidget::cellDoubleClicked, this, [this](int row) { InsertItem(row); });
    right->addWidget(grdItems);
    mmoModText = Memo("mmoModText", this);
    right->addWidget(mmoModText, 1);
    mmoModEdtName = Memo("mmoModEdtName", this);
    right->addWidget(mmoModEdtName);
    auto* buttons = new QHBoxLayout;
    auto* btnAdd = new QPushButton(QStringLiteral("添加"), this);
    btnAdd->setObjectName(QStringLiteral("btnAddMod"));
    connect(btnAdd, &QPushButton::clicked, this, &MsgModEditor::Add);
    auto* btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnDelete->setObjectName(QStringLiteral("btnDeleteMod"));
    connect(btnDelete, &QPushButton::clicked, this, &MsgModEditor::Delete);
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    right->addLayout(buttons);
    layout->addLayout(right, 2);
    // Comes last because it fills grdMods, which must exist with its columns set.
    Reload();
}

void MsgModEditor::Reload() {
    // Declared outside the try, so after a failed read it is still empty: the table then shows no
    // rows instead of outdated ones, and the editor stays open.
    std::vector<mail::TMsgMod> mods;
    try {
        mods = mail::ListMsgMods(cominfo_);
    } catch (const std::exception& error) {
        DebugLog(std::string("mail templates not read: ") + error.what());
    }
    grdMods->setRowCount(static_cast<int>(mods.size()));
    for (int row = 0; row < grdMods->rowCount(); ++row) {
        const mail::TMsgMod& mod = mods[static_cast<std::size_t>(row)];
        const QString cells[kColumns] = {FromGbk(mod.modName), QString::number(mod.modCode),
                                         QString::number(mod.tag), FromGbk(mod.modText),
                                         FromGbk(mod.modEdtName)};
        for (int column = 0; column < kColumns; ++column) {
            // The table owns its items and deletes the one it replaces, so a reload needs no
            // clearing first.
            grdMods->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    // Selecting a row also makes it current, so Delete has a target right after loading.
    if (grdMods->rowCount() > 0) {
        grdMods->selectRow(0);
    }
}

// Copies the three texts only. The record's code and tag stay behind, so a following Add passes
// nothing that points to the loaded record.
void MsgModEditor::LoadSelected(int row) {
    edtModName->setText(grdMods->item(row, kName)->text());
    mmoModText->setPlainText(grdMods->item(row, kText)->text());
    mmoModEdtName->setPlainText(grdMods->item(row, kEdtName)->text());
}

void MsgModEditor::InsertItem(int row) {
    const auto mark = [](const QString& text) {
        return FromGbk(mail::MergeItemMark(ToGbk(text)));
    };
    // Both marks go to the end, wherever the user left the cursor, so the two memos receive their
    // marks in the same order. Inserting at the cursor in just one of them would break that order.
    mmoModText->moveCursor(QTextCursor::End);
    mmoModText->insertPlainText(mark(grdItems->item(row, 0)->text()));
    mmoModEdtName->moveCursor(QTextCursor::End);
    mmoModEdtName->insertPlainText(mark(grdItems->item(row, 1)->text()));
}

void MsgModEditor::Add() {
    // On every outcome but Added the method returns early, so the typed texts and the table stay
    // as they were; the two empty cases also move the focus to the input to fill.
    switch (mail::AddMsgMod(cominfo_, ToGbk(edtModName->text()), ToGbk(mmoModText->toPlainText()),
                            ToGbk(mmoModEdtName->toPlainText()))) {
    case mail::AddMsgModResult::EmptyName:
        InfoBox(this, QStringLiteral("模板名称不能为空！"));
        edtModName->setFocus();
        return;
    case mail::AddMsgModResult::EmptyText:
        InfoBox(this, QStringLiteral("模板内容不能为空！"));
        mmoModText->setFocus();
        return;
    case mail::AddMsgModResult::Failed:
        InfoBox(this, QStringLiteral("邮件模板添加失败！"));
        return;
    case mail::AddMsgModResult::Added:
        break;
    }
    InfoBox(this, QStringLiteral("邮件模板添加成功！"));
    Reload();
}

void MsgModEditor::Delete() {
    const int row = grdMods->currentRow();
    // currentRow is -1 while no cell is current, and item() must not be asked for such a row.
    if (grdMods->rowCount() == 0 || row < 0) {
        InfoBox(this, QStringLiteral("还没有建立模板，请先新增!"));
        return;
    }
    if (!AskYesNo(this, QStringLiteral("你确定删除该条记录"))) {
        return;
    }
    // The code comes back from the hidden column where Reload wrote it as decimal text; it picks
    // the record by number, so two templates with the same name are told apart here.
    if (!mail::DeleteMsgMod(cominfo_, grdMods->item(row, kCode)->text().toLongLong())) {
        InfoBox(this, QStringLiteral("删除失败!"));
        return;
    }
    InfoBox(this, QStringLiteral("删除成功!"));
    Reload();
}

} // namespace corvane::app
