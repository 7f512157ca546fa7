/*
 * Lets the user pick engines by name and writes one set of field templates into those ticked. The
 * constructor takes the rows, templates and template key to copy; Query fills the list, TickAll
 * sets its check boxes, and Copy hands the ticked names with the stored data to
 * CopyFieldTemplates. Copy works on the rows of the last query, so a keyword edited later has no
 * effect until Query runs again. Text is GBK towards the database and QString in the widgets.
 */
#include "engines/ui/CopyFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/EngineEditing.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvane::engines::ui {
namespace {

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TfrmCopy::TfrmCopy(store::Database& main, std::string templateKey, std::vector<TCom> rows,
                   std::vector<std::string> fieldTemplates, const QString& keyword, QWidget* parent)
    : QDialog(parent), main_(main), templateKey_(std::move(templateKey)), rows_(std::move(rows)),
      fieldTemplates_(std::move(fieldTemplates)), edtKeyword_(new QLineEdit(keyword, this)),
      lstEngines_(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmCopy"));
    setWindowTitle(QStringLiteral("复制"));
    edtKeyword_->setObjectName(QStringLiteral("edtKeyword"));
    edtKeyword_->setAccessibleName(QStringLiteral("引擎名称"));
    lstEngines_->setObjectName(QStringLiteral("lstEngines"));
    lstEngines_->setAccessibleName(QStringLiteral("引擎列表"));
    auto* query = Button(this, QStringLiteral("查询"), "btnQuery");
    auto* all = Button(this, QStringLiteral("全选"), "btnTickAll");
    auto* none = Button(this, QStringLiteral("全清"), "btnUntickAll");
    auto* ok = Button(this, QStringLiteral("确定(&O)"), "btnOk");
    auto* cancel = Button(this, QStringLiteral("取消(&C)"), "btnCancel");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("引擎名称："), this), 0, 0);
    grid->addWidget(edtKeyword_, 0, 1);
    grid->addWidget(query, 0, 2);
    grid->addWidget(lstEngines_, 1, 0, 4, 2);
    grid->addWidget(all, 1, 2);
    grid->addWidget(none, 2, 2);
    grid->addWidget(ok, 3, 2);
    grid->addWidget(cancel, 4, 2);
    resize(480, 360);
    connect(query, &QPushButton::clicked, this, &TfrmCopy::Query);
    connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(ok, &QPushButton::clicked, this, &TfrmCopy::Copy);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCopy::Query() {
    lstEngines_->clear();
    for (const std::string& item : EnginesNamed(main_, app::ToGbk(edtKeyword_->text().trimmed()))) {
        // Built with the list as parent, the row adds itself to the list and belongs to it, so the
        // clear() above deletes the rows of an earlier query.
        auto* row = new QListWidgetItem(app::FromGbk(item), lstEngines_);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    queried_ = true;
}

void TfrmCopy::TickAll(bool ticked) {
    for (int i = 0; i < lstEngines_->count(); ++i) {
        lstEngines_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCopy::Copy() {
    // A query without results leaves nothing to tick and gets the same message as no query at all.
    if (!queried_ || lstEngines_->count() == 0) {
        app::InfoBox(this, QStringLiteral("请先查询"));
        return;
    }
    std::vector<std::string> ticked;
    for (int i = 0; i < lstEngines_->count(); ++i) {
        if (lstEngines_->item(i)->checkState() == Qt::Checked) {
            // The shown text itself names the engine to the copy, so apart from the change of
            // encoding it must stay as EnginesNamed gave it.
            ticked.push_back(app::ToGbk(lstEngines_->item(i)->text()));
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        CopyFieldTemplates(main_, ticked, rows_, fieldTemplates_, templateKey_);
    } catch (const std::exception& error) {
        // Override cursors stack, so each path restores once, and does so before its message box,
        // which would otherwise appear under the wait cursor. The return leaves the dialog open
        // with its ticks for another try.
        QApplication::restoreOverrideCursor();
        app::ErrorBox(this, QStringLiteral("复制失败：") + app::FromUtf8(error.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    app::InfoBox(this, QStringLiteral("完成"));
    accept();
}

} // namespace corvane::engines::ui
