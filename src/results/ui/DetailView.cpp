/*
 * Shows one company record in read-only fields laid out as caption and field pairs on a grid. The
 * constructor builds the widgets once; ShowRow then only replaces their texts, converting them
 * from GBK. The source address is kept twice: escaped as the visible link, and unchanged in a
 * property of the label, from which Source and the link's click handler read it.
 */
#include "results/ui/DetailView.h"

#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace corvane::app {

DetailView::DetailView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("detailView"));
    // Passing this installs the grid as the widget's layout, which AddField relies on; it has to
    // come before the first field.
    auto* grid = new QGridLayout(this);
    edtName = AddField("公司名称：", "edtName", 0, 0);
    edtLXR = AddField("联 系 人：", "edtLXR", 0, 2);
    edtZW = AddField("职    务：", "edtZW", 0, 4);
    edtJYFW = AddField("经营范围：", "edtJYFW", 1, 0);
    edtTel = AddField("联系电话：", "edtTel", 1, 2);
    edtMobile = AddField("手    机：", "edtMobile", 1, 4);
    edtFAX = AddField("传真号码：", "edtFAX", 2, 0);
    edtAddress = AddField("通信地址：", "edtAddress", 2, 2);
    edtEmail = AddField("电子邮件：", "edtEmail", 2, 4);
    edtHomePage = AddField("公司主页：", "edtHomePage", 3, 0);
    edtPostCode = AddField("邮政编码：", "edtPostCode", 3, 2);

    auto* introLabel = new QLabel(QStringLiteral("公司简介："), this);
    mmoJJ = new QPlainTextEdit(this);
    mmoJJ->setObjectName(QStringLiteral("mmoJJ"));
    mmoJJ->setAccessibleName(QStringLiteral("公司简介"));
    mmoJJ->setReadOnly(true);
    introLabel->setBuddy(mmoJJ);
    grid->addWidget(introLabel, 4, 0, Qt::AlignTop);
    // Spans columns 1 to 5, the full width beside the caption.
    grid->addWidget(mmoJJ, 4, 1, 1, 5);

    grid->addWidget(new QLabel(QStringLiteral("信息来源："), this), 5, 0);
    lblFrom = new QLabel(this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblFrom->setAccessibleName(QStringLiteral("信息来源"));
    lblFrom->setTextFormat(Qt::RichText);
    lblFrom->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The source address opens as it stands, whatever its scheme.
    connect(lblFrom, &QLabel::linkActivated, this,
            [this] { QDesktopServices::openUrl(QUrl(Source())); });
    grid->addWidget(lblFrom, 5, 1, 1, 4);
    btnEmail = new QPushButton(QStringLiteral("发送邮件"), this);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setEnabled(false); // until the mail forms take it
    grid->addWidget(btnEmail, 5, 5);
    // Captions sit in columns 0, 2 and 4, so the spare width goes to the fields in 1, 3 and 5, and
    // the spare height to the introduction in row 4.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(4, 1);
}

QLineEdit* DetailView::AddField(const char* caption, const char* objectName, int row, int column) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(objectName));
    // Drops the full-width colon and the spaces that pad the caption, so "联 系 人：" is announced as
    // "联系人".
    field->setAccessibleName(
        QString::fromUtf8(caption).remove(QChar(u'：')).remove(QLatin1Char(' ')));
    field->setReadOnly(true);
    label->setBuddy(field);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    return field;
}

void DetailView::ShowRow(const ResultListRow& row) {
    const collect::ResultRow& company = row.company;
    edtName->setText(FromGbk(company.name));
    edtLXR->setText(FromGbk(company.contact));
    edtZW->setText(FromGbk(company.position));
    edtJYFW->setText(FromGbk(company.scope));
    edtTel->setText(FromGbk(company.tel));
    edtMobile->setText(FromGbk(company.mobile));
    edtFAX->setText(FromGbk(company.fax));
    edtAddress->setText(FromGbk(company.address));
    edtEmail->setText(FromGbk(company.email));
    edtHomePage->setText(FromGbk(company.homePage));
    edtPostCode->setText(FromGbk(company.postcode));
    mmoJJ->setPlainText(FromGbk(company.intro));
    const QString source = FromGbk(company.source);
    // Keeps the address as it was stored, since the label's text holds markup and escaped
    // characters.
    lblFrom->setProperty("address", source);
    // The "#" is only a placeholder that makes the text a link; the click handler takes the
    // address from Source(). Escaping keeps characters such as & and < in the address from being
    // read as markup. An empty address gives no link.
    lblFrom->setText(source.isEmpty()
                         ? QString()
                         : QStringLiteral("<a href=\"#\">%1</a>").arg(source.toHtmlEscaped()));
    // setText leaves the cursor at the end, which would scroll a long name out of view at its
    // start.
    edtName->setCursorPosition(0);
}

void DetailView::Clear() {
    // An empty row goes through the same path as a real one, so the link and the stored address
    // are reset along with the fields.
    ShowRow({});
}

QString DetailView::Source() const {
    return lblFrom->property("address").toString();
}

} // namespace corvane::app
