/*
 * Declares a dialog that owns the key, rows and templates it copies, so the caller's lists may
 * change while it is open; the database is held by reference and must outlive it.
 */
#pragma once

#include "engines/FieldRows.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace corvane::store {
class Database;
}

namespace corvane::engines::ui {

// "复制" (debug mode): copies the editor's field templates into other engines.
class TfrmCopy : public QDialog {
    Q_OBJECT

public:
    TfrmCopy(store::Database& main, std::string templateKey, std::vector<TCom> rows,
             std::vector<std::string> fieldTemplates, const QString& keyword,
             QWidget* parent = nullptr);

private:
    void Query();
    void TickAll(bool ticked);
    void Copy();

    store::Database& main_;
    std::string templateKey_;
    std::vector<TCom> rows_;
    std::vector<std::string> fieldTemplates_;
    QLineEdit* edtKeyword_;
    QListWidget* lstEngines_;
    // Set by Query; Copy refuses to run before it.
    bool queried_ = false;
};

} // namespace corvane::engines::ui
