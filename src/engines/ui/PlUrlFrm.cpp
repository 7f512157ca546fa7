/*
 * Lets the user edit a list of addresses, whose only store is the list widget itself. The
 * constructor fills it, the button handlers change it in place, and Urls() reads it back in
 * display order for the caller. Add checks a single typed address against the present list, Paste
 * replaces the whole list from the clipboard, and Generate appends what the TfrmPLAdd dialog
 * produced.
 */
#include "engines/ui/PlUrlFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/BatchUrls.h"
#include "engines/ui/PLAddFrm.h"

#include <QApplication>
#include <QClipboard>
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

TfrmplUrl::TfrmplUrl(const QStringList& urls, QWidget* parent)
    : QDialog(parent), lstUrl_(new QListWidget(this)), edtUrl_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmplUrl"));
    setWindowTitle(QStringLiteral("批量网址"));
    lstUrl_->setObjectName(QStringLiteral("lstUrl"));
    lstUrl_->setAccessibleName(QStringLiteral("网址列表"));
    lstUrl_->addItems(urls);
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    auto* add = Button(this, QStringLiteral("添加(&A)"), "btnAdd");
    auto* remove = Button(this, QStringLiteral("删除(&D)"), "btnDelete");
    auto* clear = Button(this, QStringLiteral("全部清空"), "btnClear");
    auto* paste = Button(this, QStringLiteral("粘贴"), "btnPaste");
    auto* generate = Button(this, QStringLiteral("批量添加"), "btnGenerate");
    auto* close = Button(this, QStringLiteral("关闭"), "btnClose");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("网址："), this), 0, 0);
    grid->addWidget(edtUrl_, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(lstUrl_, 1, 0, 6, 2);
    int row = 1;
    for (QPushButton* button : {remove, clear, paste, generate, close}) {
        grid->addWidget(button, row++, 2);
    }
    resize(620, 360);
    connect(add, &QPushButton::clicked, this, &TfrmplUrl::Add);
    connect(edtUrl_, &QLineEdit::returnPressed, this, &TfrmplUrl::Add);
    connect(remove, &QPushButton::clicked, this, &TfrmplUrl::Delete);
    connect(clear, &QPushButton::clicked, this, &TfrmplUrl::ClearAll);
    connect(paste, &QPushButton::clicked, this, &TfrmplUrl::Paste);
    connect(generate, &QPushButton::clicked, this, &TfrmplUrl::Generate);
    // Closing with this button accepts the dialog, while Esc or the title bar's close button
    // rejects it. A caller that looks at the exec() result sees that difference; the list widget
    // holds the same items either way.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstUrl_, &QListWidget::itemDoubleClicked, this, &TfrmplUrl::TakeBack);
}

QStringList TfrmplUrl::Urls() const {
    QStringList urls;
    for (int i = 0; i < lstUrl_->count(); ++i) {
        urls << lstUrl_->item(i)->text();
    }
    return urls;
}

void TfrmplUrl::Add() {
    std::vector<std::string> list;
    for (const QString& url : Urls()) {
        list.push_back(app::ToGbk(url));
    }
    // The check gets the whole list as well as the new text, both as GBK. On refusal the typed
    // text stays in the box to be corrected; on success it is appended trimmed and the box emptied
    // for the next address.
    const auto checked = CheckNewBatchUrl(list, app::ToGbk(edtUrl_->text()));
    if (const auto* problem = std::get_if<BatchProblem>(&checked)) {
        app::InfoBox(this, app::FromGbk(problem->message));
        edtUrl_->setFocus();
        return;
    }
    lstUrl_->addItem(edtUrl_->text().trimmed());
    edtUrl_->clear();
}

void TfrmplUrl::Delete() {
    // Deleting a QListWidgetItem also takes it out of its list. With nothing selected
    // currentItem() is null, and the delete does nothing.
    delete lstUrl_->currentItem();
}

void TfrmplUrl::ClearAll() {
    if (app::AskYesNo(this, QStringLiteral("您确定全部清空该网址列表吗？"))) {
        lstUrl_->clear();
    }
}

void TfrmplUrl::Paste() {
    // Pasting replaces rather than appends, and unlike ClearAll it does not ask first.
    lstUrl_->clear();
    for (const std::string& url : ParseCommaText(app::ToGbk(QApplication::clipboard()->text()))) {
        lstUrl_->addItem(app::FromGbk(url));
    }
}

void TfrmplUrl::Generate() {
    TfrmPLAdd generator(this);
    if (generator.exec() == QDialog::Accepted) {
        lstUrl_->addItems(generator.Urls());
    }
}

// Moves an address back into the edit box so that it can be changed. The text must be read before
// the item is deleted. Add appends at the end, so the second of five addresses, taken back and
// added again, becomes the fifth.
void TfrmplUrl::TakeBack(QListWidgetItem* item) {
    edtUrl_->setText(item->text());
    delete item;
}

} // namespace corvane::engines::ui
