#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// The folder dialog "分类": a new folder under a parent, or a folder's new name.
class TfrmFavFl : public QDialog {
    Q_OBJECT

public:
    enum class Mode { New, Edit };

    // parentId 0 is the top level ("收藏夹"); folderId is the folder edited.
    TfrmFavFl(store::Database& cominfo, Mode mode, std::int64_t parentId, std::int64_t folderId,
              QWidget* parent = nullptr);

    // The new folder's id after OK in new mode.
    std::int64_t FolderId() const { return folderId_; }
    QString FolderName() const;

    void accept() override;

private:
    store::Database& cominfo_;
    Mode mode_;
    std::int64_t parentId_;
    std::int64_t folderId_;
    QLineEdit* edtParent = nullptr;
    QLineEdit* edtName = nullptr;
};

} // namespace corvane::app
