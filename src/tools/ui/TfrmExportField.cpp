/*
 * Builds an ordered list of field captions by moving them between two list boxes. The state lives
 * in chooser_; the list boxes only display it and supply the current row. The handlers change
 * chooser_ and then call ShowLists, which refills both boxes, so a row number can be used directly
 * as a position in chooser_. The caller reads the result from Fields, and accept keeps the dialog
 * open while nothing is chosen.
 */
#include "tools/ui/TfrmExportField.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::app {
namespace {

QStringList Captions(const std::vector<std::string>& captions) {
    QStringList list;
    for (const std::string& caption : captions) {
        list << FromUtf8(caption);
    }
    return list;
}

// Clearing loses the current row, so the row to select is passed in and clamped to the new length.
// With three captions, row 3 becomes 2 and row -1 becomes 0. An empty list skips the clamp, whose
// upper bound would be -1, and is left without a current row.
void ShowList(QListWidget& list, const QStringList& captions, int row) {
    list.clear();
    list.addItems(captions);
    if (!captions.isEmpty()) {
        list.setCurrentRow(std::clamp(row, 0, static_cast<int>(captions.size()) - 1));
    }
}

} // namespace

TfrmExportField::TfrmExportField(const QString& preset, QWidget* parent)
    : QDialog(parent), chooser_(preset.toStdString()) {
    setObjectName(QStringLiteral("TfrmExportField"));
    setWindowTitle(QStringLiteral("自定义导出字段"));
    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setAccessibleName(QStringLiteral("字段列表"));
    lstChosen = new QListWidget(this);
    lstChosen->setObjectName(QStringLiteral("lstChosen"));
    lstChosen->setAccessibleName(QStringLiteral("您选择的字段"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字段列表："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("您选择的字段："), this), 0, 2);
    grid->addWidget(lstFields, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lstChosen, 1, 2);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    grid->addLayout(arrows, 1, 3);

    auto* chooseAll = AddButton(">>", "全部选择", "btnChooseAll");
    auto* choose = AddButton(">", "选择该字段", "btnChoose");
    auto* unchoose = AddButton("<", "删除该字段", "btnUnchoose");
    auto* unchooseAll = AddButton("<<", "全部不选", "btnUnchooseAll");
    for (QPushButton* button : {chooseAll, choose, unchoose, unchooseAll}) {
        middle->addWidget(button);
    }
    // Together with the stretch added before the buttons, this one centres them vertically between
    // the lists.
    middle->addStretch();
    auto* up = AddButton("↑", "向上移动", "btnUp");
    auto* down = AddButton("↓", "向下移动", "btnDown");
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(chooseAll, &QPushButton::clicked, this, &TfrmExportField::ChooseAll);
    connect(choose, &QPushButton::clicked, this, &TfrmExportField::Choose);
    connect(unchoose, &QPushButton::clicked, this, &TfrmExportField::Unchoose);
    connect(unchooseAll, &QPushButton::clicked, this, &TfrmExportField::UnchooseAll);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    // A double click makes the item current before the signal arrives, so the handlers can rely on
    // currentRow and ignore the item the signal carries.
    connect(lstFields, &QListWidget::itemDoubleClicked, this, &TfrmExportField::Choose);
    connect(lstChosen, &QListWidget::itemDoubleClicked, this, &TfrmExportField::Unchoose);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmExportField::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmExportField::reject);
    // Needs both list boxes, and shows what chooser_ made of the preset.
    ShowLists(0, 0);
}

// The caption is only an arrow, so the hint serves both as tooltip and as the name read by
// assistive tools.
QPushButton* TfrmExportField::AddButton(const char* caption, const char* hint,
                                        const char* objectName) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(QString::fromUtf8(hint));
    button->setAccessibleName(QString::fromUtf8(hint));
    return button;
}

void TfrmExportField::ShowLists(int leftRow, int rightRow) {
    ShowList(*lstFields, Captions(chooser_.Available()), leftRow);
    ShowList(*lstChosen, Captions(chooser_.Chosen()), rightRow);
}

// The row is tested before the cast because -1 would turn into a huge index. Afterwards the last
// chosen row is selected on the right and the first row on the left.
void TfrmExportField::Choose() {
    const int row = lstFields->currentRow();
    if (row < 0) {
        return;
    }
    chooser_.Choose(static_cast<std::size_t>(row));
    ShowLists(0, static_cast<int>(chooser_.Chosen().size()) - 1);
}

// Mirrors Choose: the last row is selected on the left and the first on the right.
void TfrmExportField::Unchoose() {
    const int row = lstChosen->currentRow();
    if (row < 0) {
        return;
    }
    chooser_.Unchoose(static_cast<std::size_t>(row));
    ShowLists(static_cast<int>(chooser_.Available().size()) - 1, 0);
}

void TfrmExportField::ChooseAll() {
    chooser_.ChooseAll();
    ShowLists(0, 0);
}

void TfrmExportField::UnchooseAll() {
    chooser_.UnchooseAll();
    ShowLists(0, 0);
}

// Both current rows are read before ShowLists clears the boxes. The selection follows the caption:
// row 2 moved by -1 selects row 1. At the top, row 0 moved by -1 asks for row -1, which ShowList
// clamps back to 0.
void TfrmExportField::Move(int delta) {
    const int row = lstChosen->currentRow();
    if (row < 0) {
        return;
    }
    chooser_.MoveChosen(static_cast<std::size_t>(row), delta);
    ShowLists(lstFields->currentRow(), row + delta);
}

QString TfrmExportField::Fields() const {
    return FromUtf8(chooser_.Joined());
}

// Returning without calling the base class keeps the dialog open, so an accepted dialog has at
// least one chosen caption.
void TfrmExportField::accept() {
    if (chooser_.Chosen().empty()) {
        InfoBox(this, QStringLiteral("请至少选择一个字段"));
        return;
    }
    QDialog::accept();
}

} // namespace corvane::app
