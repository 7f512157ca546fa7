#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QTreeWidget;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// The folder picker "收藏信息": files the given companies into the folder
// chosen in a copy of the folder tree.
class TfrmAddToFav : public QDialog {
    Q_OBJECT

public:
    TfrmAddToFav(store::Database& cominfo, std::vector<std::int64_t> companyIds,
                 QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return tree_; }
    // "确定(&O)" and a double click: nothing until a folder is chosen.
    void accept() override;

private:
    store::Database& cominfo_;
    std::vector<std::int64_t> ids_;
    QTreeWidget* tree_ = nullptr;
};

} // namespace corvane::app
