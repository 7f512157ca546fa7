/*
 * Generates a list of addresses from one pattern and a range of numbers or letters. The radio
 * buttons pick the range and ChooseMode enables the matching start and end boxes. Generate hands
 * the values to NumberUrls or LetterUrls, which answer with either the addresses or a
 * BatchProblem. A problem is shown and the dialog stays open; otherwise urls_ is filled and the
 * dialog accepted, so Urls() is meant to be read after exec() returns Accepted.
 */
#include "engines/ui/PLAddFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/BatchUrls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace corvane::engines::ui {
namespace {

QSpinBox* Spin(QWidget* parent, const char* name, const QString& accessible, int low, int high,
               int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setAccessibleName(accessible);
    // The range has to come before the value. A new QSpinBox accepts 0 to 99 and setValue clamps
    // to the range in force, so a larger starting value would be cut.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

TfrmPLAdd::TfrmPLAdd(QWidget* parent)
    : QDialog(parent), edtUrl_(new QLineEdit(this)),
      rbNumber_(new QRadioButton(QStringLiteral("数字 从"), this)),
      rbLetter_(new QRadioButton(QStringLiteral("字母 从"), this)),
      spnStart_(Spin(this, "spnStart", QStringLiteral("数字起始值"), 0, 999999999, 1)),
      spnEnd_(Spin(this, "spnEnd", QStringLiteral("数字结束值"), 0, 999999999, 10)),
      spnWidth_(Spin(this, "spnWidth", QStringLiteral("通配符长度"), 0, 100, 2)),
      spnStep_(Spin(this, "spnStep", QStringLiteral("步进"), 0, 10000, 1)),
      edtLetterStart_(new QLineEdit(QStringLiteral("a"), this)),
      edtLetterEnd_(new QLineEdit(QStringLiteral("z"), this)) {
    setObjectName(QStringLiteral("frmPLAdd"));
    setWindowTitle(QStringLiteral("批量添加"));
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    edtUrl_->setMinimumWidth(420);
    rbNumber_->setObjectName(QStringLiteral("rbNumber"));
    rbLetter_->setObjectName(QStringLiteral("rbLetter"));
    rbNumber_->setChecked(true);
    // The length limit keeps each bound to one character, but the box can still be empty or hold
    // something other than a letter. Such input reaches LetterUrls as it is.
    for (QLineEdit* letter : {edtLetterStart_, edtLetterEnd_}) {
        letter->setMaxLength(1);
        letter->setMaximumWidth(40);
    }
    edtLetterStart_->setObjectName(QStringLiteral("edtLetterStart"));
    edtLetterStart_->setAccessibleName(QStringLiteral("字母起始值"));
    edtLetterEnd_->setObjectName(QStringLiteral("edtLetterEnd"));
    edtLetterEnd_->setAccessibleName(QStringLiteral("字母结束值"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("网址："), this), 0, 0);
    grid->addWidget(edtUrl_, 0, 1, 1, 6);
    grid->addWidget(rbNumber_, 1, 0);
    grid->addWidget(spnStart_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("到"), this), 1, 2);
    grid->addWidget(spnEnd_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("通配符长度"), this), 1, 4);
    grid->addWidget(spnWidth_, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("步进"), this), 2, 4);
    grid->addWidget(spnStep_, 2, 5);
    grid->addWidget(rbLetter_, 3, 0);
    grid->addWidget(edtLetterStart_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("到"), this), 3, 2);
    grid->addWidget(edtLetterEnd_, 3, 3);
    int row = 4;
    for (const QString& hint :
         {QStringLiteral("(*)表示批量参数"), QStringLiteral("(PAGENUM)表示页码"),
          QStringLiteral("支持表达式，用<>括起来表示，例如<(PAGENUM)*60-1>")}) {
        // The three hints take rows 4, 5 and 6, which leaves row at 7 for the buttons below;
        // another hint moves the buttons down by itself. In the last hint, page 2 gives 2*60-1 =
        // 119.
        grid->addWidget(new QLabel(hint, this), row++, 0, 1, 7);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, row, 0, 1, 7);
    connect(ok, &QPushButton::clicked, this, &TfrmPLAdd::Generate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two radio buttons share a parent and exclude each other, so rbNumber_ toggles on either
    // choice. It was checked before this connection, which is why ChooseMode is also called once
    // directly.
    connect(rbNumber_, &QRadioButton::toggled, this, &TfrmPLAdd::ChooseMode);
    ChooseMode();
}

void TfrmPLAdd::ChooseMode() {
    const bool numbers = rbNumber_->isChecked();
    for (QWidget* box : {static_cast<QWidget*>(spnStart_), static_cast<QWidget*>(spnEnd_)}) {
        box->setEnabled(numbers);
    }
    edtLetterStart_->setEnabled(!numbers);
    edtLetterEnd_->setEnabled(!numbers);
}

void TfrmPLAdd::Generate() {
    const std::string url = app::ToGbk(edtUrl_->text());
    // The spin boxes limit each number only by itself. An end below the start, or a step of 0, can
    // be entered and is passed on unchanged; whatever the generator refuses comes back as a
    // BatchProblem.
    const BatchUrls result = rbNumber_->isChecked()
                                 ? NumberUrls(url, {spnStart_->value(), spnEnd_->value(),
                                                    spnWidth_->value(), spnStep_->value()})
                                 : LetterUrls(url, app::ToGbk(edtLetterStart_->text()),
                                              app::ToGbk(edtLetterEnd_->text()));
    if (const auto* problem = std::get_if<BatchProblem>(&result)) {
        app::InfoBox(this, app::FromGbk(problem->message));
        // The array is indexed by the numeric value of problem->box, so its order must follow that
        // enum: address, start, end, width, step. For index 1 the focus goes to spnStart_ with
        // numbers chosen and to edtLetterStart_ with letters. A new enum value needs an entry
        // here, or the index runs past the end.
        QWidget* boxes[] = {
            edtUrl_, rbNumber_->isChecked() ? static_cast<QWidget*>(spnStart_) : edtLetterStart_,
            rbNumber_->isChecked() ? static_cast<QWidget*>(spnEnd_) : edtLetterEnd_, spnWidth_,
            spnStep_};
        boxes[static_cast<int>(problem->box)]->setFocus();
        return;
    }
    // Reached only on success, so a refused attempt leaves urls_ alone. Clearing keeps a second
    // run of the same dialog from adding to the first run's addresses.
    urls_.clear();
    for (const std::string& generated : std::get<std::vector<std::string>>(result)) {
        urls_ << app::FromGbk(generated);
    }
    accept();
}

} // namespace corvane::engines::ui
