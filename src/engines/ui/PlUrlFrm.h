#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace corvane::engines::ui {

// "批量网址": the list URL templates of an engine, one per line, built by
// hand, from the clipboard or with the generator.
class TfrmplUrl : public QDialog {
    Q_OBJECT

public:
    // `urls`: the editor's list URL box split at "^".
    explicit TfrmplUrl(const QStringList& urls, QWidget* parent = nullptr);

    QStringList Urls() const;

private:
    void Add();
    void Delete();
    void ClearAll();
    void Paste();
    void Generate();
    void TakeBack(QListWidgetItem* item);

    QListWidget* lstUrl_;
    QLineEdit* edtUrl_;
};

} // namespace corvane::engines::ui
