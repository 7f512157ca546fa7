/*
 * Lets the user pick a folder and files the companies given at construction into it. The
 * constructor loads the folder tree once, and accept takes the folder from the current item and
 * writes to the database. The dialog closes as accepted only after that write has succeeded, so
 * callers can rely on the dialog result.
 */
#include "results/ui/TfrmAddToFav.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "results/Favourites.h"
#include "results/ui/FolderTreeItems.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane::app {

TfrmAddToFav::TfrmAddToFav(store::Database& cominfo, std::vector<std::int64_t> companyIds,
                           QWidget* parent)
    : QDialog(parent), cominfo_(cominfo), ids_(std::move(companyIds)) {
    setObjectName(QStringLiteral("TfrmAddToFav"));
    setWindowTitle(QStringLiteral("收藏信息"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("favTree"));
    tree_->setAccessibleName(QStringLiteral("收藏夹"));
    tree_->setHeaderHidden(true);
    FillFolderTree(*tree_, results::LoadFavouriteTree(cominfo_));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddToFav::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmAddToFav::reject);
    // accept is virtual in QDialog, so the button and the double click both run the override
    // below, with its check for a folder.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &TfrmAddToFav::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(buttons);
    resize(300, 360);
}

void TfrmAddToFav::accept() {
    const auto folder = FolderIdOf(tree_->currentItem());
    if (!folder) {
        return;
    }
    try {
        results::FileCompanies(cominfo_, *folder, ids_);
    } catch (const std::exception& error) {
        // The dialog stays open after a failure, with ids_ unchanged, so another folder can be
        // tried or the dialog cancelled.
        WarnBox(this, FromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}

} // namespace corvane::app
