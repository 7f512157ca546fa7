#pragma once

#include "tools/FilterRules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace corvane::store {
class Database;
struct Settings;
} // namespace corvane::store

namespace corvane::app {

// The dialog "搜索时过滤条件": the search-time filter's switch, mode and
// "contains" conditions on name, business scope, telephone and address.
class TfrmGLSet : public QDialog {
    Q_OBJECT

public:
    // `settings`: the in-memory copy the next search reads, updated on OK.
    TfrmGLSet(store::Database& cominfo, store::Settings& settings, QWidget* parent = nullptr);

    tools::FilterRules Rules() const;
    void accept() override;

private:
    void ShowRules(const tools::FilterRules& rules);

    store::Database& cominfo_;
    store::Settings& settings_;
    QCheckBox* chkOn = nullptr;
    QRadioButton* rbOnly = nullptr;
    QRadioButton* rbSkip = nullptr;
    std::array<QLineEdit*, 4> inputs_{};
    std::array<QComboBox*, 4> combiners_{}; // none for the name
};

} // namespace corvane::app
