/*
 * Edits the search filter rules: an on/off switch, a mode and four text conditions joined by
 * and/or. The constructor loads the stored rules from cominfo_ and ShowRules puts them into the
 * widgets; Rules does the reverse. On OK, accept saves to the database first and then updates
 * settings_, so the two stay in step when saving fails. Cancelling changes neither.
 */
#include "tools/ui/TfrmGLSet.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

// The caption is UTF-8 and is also used as the input's accessible name; the object name is plain
// Latin-1.
struct ConditionRow {
    const char* caption;
    const char* objectName;
};

// The position in this table is also the index into inputs_, combiners_ and the conditions of
// FilterRules. Reordering the rows would attach stored values to the wrong captions.
constexpr std::array<ConditionRow, 4> kRows{{
    {"公司名称 包含", "edtName"},
    {"主营业务 包含", "edtJYFW"},
    {"联系电话 包含", "edtTel"},
    {"联系地址 包含", "edtAddress"},
}};

} // namespace

TfrmGLSet::TfrmGLSet(store::Database& cominfo, store::Settings& settings, QWidget* parent)
    : QDialog(parent), cominfo_(cominfo), settings_(settings) {
    setObjectName(QStringLiteral("TfrmGLSet"));
    setWindowTitle(QStringLiteral("搜索时过滤条件"));
    auto* layout = new QVBoxLayout(this);
    chkOn = new QCheckBox(QStringLiteral("开启搜索时过滤功能"), this);
    chkOn->setObjectName(QStringLiteral("chkOn"));
    layout->addWidget(chkOn);
    rbOnly = new QRadioButton(QStringLiteral("只搜索符合以下条件的企业名录"), this);
    rbOnly->setObjectName(QStringLiteral("rbOnly"));
    rbSkip = new QRadioButton(QStringLiteral("不搜索符合以下条件的企业名录"), this);
    rbSkip->setObjectName(QStringLiteral("rbSkip"));
    rbOnly->setChecked(true);
    layout->addWidget(rbOnly);
    layout->addWidget(rbSkip);

    auto* group = new QGroupBox(QStringLiteral("过滤条件"), this);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const int row = static_cast<int>(i);
        // The first condition has nothing before it to combine with, so combiners_[0] stays null
        // and the other methods test for that. The remaining boxes are named cboOp1 to cboOp3.
        if (i > 0) {
            combiners_[i] = new QComboBox(group);
            combiners_[i]->setObjectName(QStringLiteral("cboOp%1").arg(i));
            combiners_[i]->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
            grid->addWidget(combiners_[i], row, 0);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[i].caption), group), row, 1);
        inputs_[i] = new QLineEdit(group);
        inputs_[i]->setObjectName(QString::fromLatin1(kRows[i].objectName));
        inputs_[i]->setAccessibleName(QString::fromUtf8(kRows[i].caption));
        grid->addWidget(inputs_[i], row, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("注：多个条件请用;号分隔"), group),
                    static_cast<int>(kRows.size()), 2);
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmGLSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmGLSet::reject);
    layout->addWidget(buttons);

    // Comes last because ShowRules needs all the widgets. If loading throws, the form keeps its
    // defaults: switch off, rbOnly checked, inputs empty and combiners on their first entry.
    try {
        ShowRules(tools::LoadFilterRules(cominfo_));
    } catch (const std::exception& error) {
        DebugLog(std::string("filter rules not read: ") + error.what());
    }
}

// Values other than 1 fall back to the first choice. A stored mode of 2 checks rbOnly, and Rules
// then returns 0 for it. Checking one radio button clears the other, as both share the dialog as
// parent.
void TfrmGLSet::ShowRules(const tools::FilterRules& rules) {
    chkOn->setChecked(rules.on);
    (rules.mode == 1 ? rbSkip : rbOnly)->setChecked(true);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        inputs_[i]->setText(FromGbk(rules.conditions[i].value));
        if (combiners_[i] != nullptr) {
            combiners_[i]->setCurrentIndex(rules.conditions[i].op == 1 ? 1 : 0);
        }
    }
}

tools::FilterRules TfrmGLSet::Rules() const {
    tools::FilterRules rules;
    rules.on = chkOn->isChecked();
    rules.mode = rbSkip->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        rules.conditions[i].value = ToGbk(inputs_[i]->text());
        // The combo index is the stored code: 0 for "并且", 1 for "或者". The first row has no box and
        // is given 1.
        rules.conditions[i].op = combiners_[i] != nullptr ? combiners_[i]->currentIndex() : 1;
    }
    return rules;
}

// The widgets are read once, so the database and the settings receive the same rules.
void TfrmGLSet::accept() {
    const tools::FilterRules rules = Rules();
    try {
        tools::SaveFilterRules(cominfo_, rules);
    } catch (const std::exception& error) {
        InfoBox(this, FromUtf8(error.what()));
        // The dialog stays open with the input intact, and settings_ has not been touched yet.
        return;
    }
    settings_.gl = rules.on;
    settings_.glbz = rules.mode;
    // The settings hold the conditions as one text built from the rules, not as separate fields.
    settings_.glstring = tools::BuildRuleText(rules);
    QDialog::accept();
}

} // namespace corvane::app
