/*
 * Offers a form of ticked search fields and a date range, and shows the companies that match. Each
 * AddField call creates a tick box with its input and records the pair with its column name in
 * fields_. RunQuery collects the ticked entries through Inputs, has them built into one condition
 * and hands that to the result page as a query source. Both Inputs and ClearQuery walk fields_, so
 * a field added in the constructor needs no further code there.
 */
#include "results/ui/QueryPane.h"

#include "app/base/QtText.h"
#include "results/ResultSource.h"
#include "results/ui/ResultPage.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::app {
namespace {

constexpr int kFieldsPerRow = 2;

// QDate and chrono both count months and days from 1, so the numbers carry over unchanged.
std::chrono::year_month_day DayOf(const QDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

QDateEdit* NewDateEdit(QWidget* parent, const char* objectName, const char* name) {
    // Both dates start at today, so ticking the time box alone passes today as both ends of the
    // range.
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setAccessibleName(QString::fromUtf8(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

} // namespace

QueryPane::QueryPane(ResultPage& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("queryPane"));
    auto* outer = new QVBoxLayout(this);
    // The grid has to be the first entry of the outer layout, because AddField fetches it as item
    // 0.
    outer->addLayout(new QGridLayout);
    // The order of these calls sets the position on the grid; ten fields at two per row fill five
    // rows.
    AddField("公司名称", "chkName", "edtComName", "name");
    AddField("联 系 人", "chkLXR", "edtComLxr", "lxr");
    AddField("职务", "chkZW", "edtComZW", "zw");
    AddField("联系电话", "chkTel", "edtComTel", "tel");
    AddField("手机", "chkMobile", "edtComMobile", "mobile");
    AddField("传真号码", "chkFax", "edtComFax", "fax");
    AddField("Email", "chkEmail", "edtComEmail", "email");
    AddField("通信地址", "chkAddress", "edtComAddress", "address");
    AddField("经营范围", "chkJYFW", "edtComJYFW", "jyfw");
    AddField("数据来源", "chkSource", "edtComUrl", "notefrom");

    auto* days = new QHBoxLayout;
    chkLoadTime = new QCheckBox(QStringLiteral("搜索时间"), this);
    chkLoadTime->setObjectName(QStringLiteral("chkLoadTime"));
    dtStart = NewDateEdit(this, "dtStart", "开始日期");
    dtEnd = NewDateEdit(this, "dtEnd", "结束日期");
    days->addWidget(chkLoadTime);
    days->addWidget(dtStart);
    days->addWidget(new QLabel(QStringLiteral("至"), this));
    days->addWidget(dtEnd);
    days->addStretch();
    auto* btnQuery = new QPushButton(QStringLiteral("查询(&S)"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    auto* BitBtn2 = new QPushButton(QStringLiteral("清空(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    days->addWidget(btnQuery);
    days->addWidget(BitBtn2);
    outer->addLayout(days);
    outer->addStretch();
    connect(btnQuery, &QPushButton::clicked, this, &QueryPane::RunQuery);
    connect(BitBtn2, &QPushButton::clicked, this, &QueryPane::ClearQuery);
}

void QueryPane::AddField(const char* caption, const char* checkName, const char* inputName,
                         const char* column) {
    auto* grid = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    auto* check = new QCheckBox(QString::fromUtf8(caption), this);
    check->setObjectName(QString::fromLatin1(checkName));
    auto* input = new QLineEdit(this);
    input->setObjectName(QString::fromLatin1(inputName));
    input->setAccessibleName(QString::fromUtf8(caption));
    const int index = static_cast<int>(fields_.size());
    const int row = index / kFieldsPerRow;
    // Each field takes two grid columns, box and input: index 3 gives row 1 and column0 2, so its
    // input lands in column 3.
    const int column0 = (index % kFieldsPerRow) * 2;
    grid->addWidget(check, row, column0);
    grid->addWidget(input, row, column0 + 1);
    // Added last, since the size of fields_ before this call was the field's index.
    fields_.push_back({check, input, column});
}

results::QueryInputs QueryPane::Inputs() const {
    results::QueryInputs inputs;
    for (const Field& field : fields_) {
        // The tick decides, not the text: an unticked field is left out even when filled, and a
        // ticked one is passed on even when empty. Texts go out as GBK.
        if (field.check->isChecked()) {
            inputs.terms.push_back({field.column, ToGbk(field.input->text())});
        }
    }
    // Without the tick loadDays stays as it was initialised, and the dates are not passed.
    if (chkLoadTime->isChecked()) {
        inputs.loadDays = results::DayRange{DayOf(dtStart->date()), DayOf(dtEnd->date())};
    }
    return inputs;
}

bool QueryPane::RunQuery() {
    // Reset before the query runs, so a failed one leaves the flag off; it is set again only once
    // the page has shown the result.
    page_.SetQueryResultsShown(false);
    if (!page_.Show(results::ResultSource::Query(results::BuildQueryCondition(Inputs())))) {
        return false;
    }
    page_.SetQueryResultsShown(true);
    return true;
}

void QueryPane::ClearQuery() {
    // Only the texts are emptied; the ticks and both dates keep their state, and the list is not
    // queried again.
    for (const Field& field : fields_) {
        field.input->clear();
    }
}

} // namespace corvane::app
