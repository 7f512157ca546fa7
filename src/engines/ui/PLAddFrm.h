#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace corvane::engines::ui {

// "批量添加": generates list addresses from one with a "(*)" wildcard, by
// numbers or by letters.
class TfrmPLAdd : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPLAdd(QWidget* parent = nullptr);

    // The generated addresses (after OK).
    const QStringList& Urls() const { return urls_; }

private:
    void ChooseMode();
    void Generate();

    QLineEdit* edtUrl_;
    QRadioButton* rbNumber_;
    QRadioButton* rbLetter_;
    QSpinBox* spnStart_;
    QSpinBox* spnEnd_;
    QSpinBox* spnWidth_;
    QSpinBox* spnStep_;
    QLineEdit* edtLetterStart_;
    QLineEdit* edtLetterEnd_;
    QStringList urls_;
};

} // namespace corvane::engines::ui
