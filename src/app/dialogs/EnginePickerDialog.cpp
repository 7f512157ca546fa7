/*
 * Shows the engines read from the main database as a table of check boxes and hands the ticked
 * ones back as a single string of ids. The constructor loads engines_ once and builds the model
 * rows in the same order, so a row index in the model is also an index into engines_. Confirm
 * relies on that match when it turns check states into ids, and Pick wraps the exchange in one
 * modal call.
 */
#include "app/dialogs/EnginePickerDialog.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace corvane::app {

EnginePickerDialog::EnginePickerDialog(store::Database& main, QWidget* parent)
    : QDialog(parent), engines_(shell::PickerEngines(main)) {
    setObjectName(QStringLiteral("frmTaskGrid"));
    setWindowTitle(QStringLiteral("任务列表"));
    auto* prompt = new QLabel(QStringLiteral("请在下列表中将您要选择的引擎勾选"), this);

    model_ = new QStandardItemModel(static_cast<int>(engines_.size()), 4, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("引擎名称"),
                                       QStringLiteral("信息数量"), QStringLiteral("页面数量")});
    for (std::size_t row = 0; row < engines_.size(); ++row) {
        const shell::PickerEngine& engine = engines_[row];
        // The number shown counts from one while the model and the vector count from zero: the
        // engine at row 0 gets the text for 1.
        auto* number = new QStandardItem(FromUtf8(shell::PickerRowNumber(row + 1)));
        number->setCheckable(true);
        number->setCheckState(Qt::Unchecked);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int r = static_cast<int>(row);
        model_->setItem(r, 0, number);
        model_->setItem(r, 1, new QStandardItem(FromGbk(engine.name)));
        model_->setItem(r, 2, new QStandardItem(QString::number(engine.resultCount)));
        model_->setItem(r, 3, new QStandardItem(QString::number(engine.pageCount)));
    }
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("lsvEngines"));
    list_->setAccessibleName(QStringLiteral("引擎列表"));
    list_->setModel(model_);
    // Blocks text editing in the cells; the boxes in the first column still toggle, because Qt
    // handles a checkable item without opening an editor.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    list_->setColumnWidth(1, 200);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The box's own accepted signal stays unconnected, so a click on this button closes the dialog
    // only when Confirm calls accept().
    connect(ok, &QPushButton::clicked, this, &EnginePickerDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(560, 420);
}

void EnginePickerDialog::Confirm() {
    std::vector<bool> ticked;
    for (int row = 0; row < model_->rowCount(); ++row) {
        // One entry per row, ticked or not, keeps ticked[i] paired with engines_[i]; with three
        // rows and the first and last ticked it is {true, false, true}.
        ticked.push_back(model_->item(row, 0)->checkState() == Qt::Checked);
    }
    const std::string ids = shell::JoinTickedIds(engines_, ticked);
    if (ids.empty()) {
        InfoBox(this, QStringLiteral("您未选中任何引擎"));
        return;
    }
    // Set before accept(), so the result is in place when exec() returns in Pick.
    result_ = ids;
    accept();
}

std::string EnginePickerDialog::Pick(store::Database& main, QWidget* parent) {
    EnginePickerDialog dialog(main, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : std::string();
}

} // namespace corvane::app
