#pragma once

#include <QDialog>

class QLineEdit;

namespace corvane::engines::ui {

// "手工输入": the address of list page 2 when the wizard finds no link to it.
class TfrmInput : public QDialog {
    Q_OBJECT

public:
    explicit TfrmInput(QWidget* parent = nullptr);

    // The typed address, trimmed (after OK).
    QString Address() const;

    // Shows the window modally; the address, or an empty text after "取消(&C)".
    static QString Ask(QWidget* parent);

private:
    void Confirm();

    QLineEdit* edtUrl_;
};

} // namespace corvane::engines::ui
