#pragma once

#include "engines/EngineTarget.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTreeWidget;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// "移动引擎": picks the category an engine moves to from a copy of the
// category tree. Roots and the keyword and task nodes are no target.
class TfrmMoveEngine : public QDialog {
    Q_OBJECT

public:
    TfrmMoveEngine(store::Database& main, QWidget* parent);

    // The chosen category after OK.
    std::optional<engines::EngineTarget> Target() const { return target_; }

    QTreeWidget* Tree() const { return tree_; }

private:
    void NodeChosen();
    void Confirm();

    QTreeWidget* tree_;
    QLineEdit* name_;
    std::optional<engines::EngineTarget> target_;
    std::optional<engines::EngineTarget> chosen_;
};

} // namespace corvane::app
