#pragma once

#include "engines/EngineSort.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// "分类": the name of a new region or industry category under a parent, or
// the new name of one. The core checks and stores it on OK.
class TfrmSort : public QDialog {
    Q_OBJECT

public:
    // New mode: a category under parentId in the table of `kind`.
    static std::unique_ptr<TfrmSort> ForNew(store::Database& main, engines::SortKind kind,
                                            std::int64_t parentId, QWidget* parent);
    // Edit mode: the category `node`.
    static std::unique_ptr<TfrmSort> ForEdit(store::Database& main,
                                             const engines::TEngineSort& node, QWidget* parent);

    // After OK: the category's id (new mode) and its name (GBK).
    std::int64_t CategoryId() const { return id_; }
    std::string CategoryName() const;

    QLineEdit* NameField() const { return name_; }

private:
    TfrmSort(store::Database& main, engines::SortKind kind, std::int64_t parentId,
             std::optional<std::int64_t> id, QWidget* parent);
    void Confirm();

    store::Database& main_;
    engines::SortKind kind_;
    std::int64_t parentId_;
    std::optional<std::int64_t> editedId_;
    std::int64_t id_ = 0;
    QLineEdit* parentName_;
    QLineEdit* name_;
};

} // namespace corvane::app
