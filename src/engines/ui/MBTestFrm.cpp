/*
 * Tries a field template against text and shows what it collects. The text is either what the user
 * typed or a page downloaded on a background task. Test reads the boxes, has TemplateTestProblem
 * check them, and then calls ShowResult directly for typed text or from the task's completion step
 * for a page. Text is QString in the widgets and GBK bytes in std::string everywhere else, so it
 * is converted at that border. The download works through session_, which has to outlive task_.
 */
#include "engines/ui/MBTestFrm.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "engines/TemplateTest.h"
#include "engines/ui/BackgroundTask.h"
#include "fetch/FetchSession.h"
#include "templates/GbkCodec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace corvane::engines::ui {
namespace {

QPlainTextEdit* Memo(QWidget* parent, const char* name, const QString& accessible) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setAccessibleName(accessible);
    return memo;
}

QRadioButton* Radio(QWidget* parent, const QString& caption, const char* name) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

} // namespace

TfrmMBTest::TfrmMBTest(const AuthoringContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context),
      session_(MakeFetchSession(context)), task_(new BackgroundTask(this)),
      rbText_(Radio(this, QStringLiteral("测试字符匹配"), "rbText")),
      rbPage_(Radio(this, QStringLiteral("测试网站页面匹配"), "rbPage")),
      edtUrl_(new QLineEdit(this)), rbInet_(Radio(this, QStringLiteral("Wininet方式"), "rbInet")),
      rbSocket_(Radio(this, QStringLiteral("socket方式"), "rbSocket")),
      chkUtf8_(new QCheckBox(QStringLiteral("UTF-8 编码"), this)),
      mmoSource_(Memo(this, "mmoSource", QStringLiteral("源文本"))),
      mmoTemplate_(Memo(this, "mmoTemplate", QStringLiteral("采集模板"))),
      mmoResult_(Memo(this, "mmoResult", QStringLiteral("测试结果"))),
      btnTest_(new QPushButton(QStringLiteral("测试(&T)"), this)) {
    setObjectName(QStringLiteral("frmMBTest"));
    setWindowTitle(QStringLiteral("采集模板匹配测试"));
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    chkUtf8_->setObjectName(QStringLiteral("chkUtf8"));
    btnTest_->setObjectName(QStringLiteral("btnTest"));
    mmoResult_->setReadOnly(true);
    // All four radio buttons have the window as parent, and Qt makes radio buttons with one parent
    // exclusive among themselves. Without the two groups, checking rbInet_ would uncheck rbText_,
    // and a mode and a download way could not be chosen side by side.
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbText_);
    modes->addButton(rbPage_);
    auto* ways = new QButtonGroup(this);
    ways->addButton(rbInet_);
    ways->addButton(rbSocket_);
    rbText_->setChecked(true);
    rbInet_->setChecked(true);

    auto* grid = new QGridLayout(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(rbText_);
    modeRow->addWidget(rbPage_);
    modeRow->addStretch();
    grid->addLayout(modeRow, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("网址："), this), 1, 0);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(edtUrl_, 1);
    pageRow->addWidget(rbInet_);
    pageRow->addWidget(rbSocket_);
    pageRow->addWidget(chkUtf8_);
    grid->addLayout(pageRow, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("源文本："), this), 2, 0, Qt::AlignTop);
    grid->addWidget(mmoSource_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("采集模板："), this), 3, 0, Qt::AlignTop);
    grid->addWidget(mmoTemplate_, 3, 1);
    grid->addWidget(btnTest_, 4, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("测试结果："), this), 5, 0, Qt::AlignTop);
    grid->addWidget(mmoResult_, 5, 1);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);
    resize(640, 560);
    connect(btnTest_, &QPushButton::clicked, this, &TfrmMBTest::Test);
    // Watching rbPage_ alone is enough, because choosing rbText_ in the same group switches it off
    // and so toggles it too. The starting mode was checked before this connection, hence the
    // direct ChooseMode call at the end.
    connect(rbPage_, &QRadioButton::toggled, this, &TfrmMBTest::ChooseMode);
    connect(task_, &BackgroundTask::BusyChanged, btnTest_, &QWidget::setDisabled);
    ChooseMode();
}

TfrmMBTest::~TfrmMBTest() {
    // Cancel comes first so that the wait in the next line need not last for a whole download. If
    // task_ were left to the parent QObject, it would be deleted only after the members, and
    // session_ would already be gone.
    session_->Cancel();
    delete task_; // waits for a download under way before the session goes
}

void TfrmMBTest::ChooseMode() {
    const bool page = rbPage_->isChecked();
    for (QWidget* box : {static_cast<QWidget*>(edtUrl_), static_cast<QWidget*>(rbInet_),
                         static_cast<QWidget*>(rbSocket_), static_cast<QWidget*>(chkUtf8_)}) {
        box->setEnabled(page);
    }
}

void TfrmMBTest::Test() {
    const bool page = rbPage_->isChecked();
    const std::string fieldTemplate = app::ToGbk(mmoTemplate_->toPlainText());
    const std::string source = app::ToGbk(mmoSource_->toPlainText());
    const std::string address = app::ToGbk(edtUrl_->text().trimmed());
    // Only the input in use is checked: the address in page mode, the source text otherwise. The
    // refusal names the box at fault, so the focus can go to the template or to whichever input
    // the mode uses.
    if (const auto problem = TemplateTestProblem(page ? address : source, fieldTemplate, page)) {
        app::InfoBox(this, app::FromGbk(problem->message));
        if (problem->box == TemplateTestRefusal::Box::Template) {
            mmoTemplate_->setFocus();
        } else {
            (page ? static_cast<QWidget*>(edtUrl_) : mmoSource_)->setFocus();
        }
        return;
    }
    if (!page) {
        ShowResult(source, fieldTemplate);
        return;
    }
    // The choices are read into locals here because the work below runs off the GUI thread, where
    // widgets must not be touched. The work captures only copies, so changes made in the window
    // during the download do not affect it.
    const bool socket = rbSocket_->isChecked();
    const bool utf8 = chkUtf8_->isChecked();
    const PageFetch fetch = FetchThrough(*session_);
    task_->Run<std::string>(
        [fetch, address, socket, utf8] {
            std::string bytes = socket ? fetch.withReferer(address) : fetch.plain(address);
            // The template and TemplateTestResult work on GBK bytes, so a UTF-8 page is converted
            // before it leaves the worker.
            return utf8 ? Utf8ToGbk(bytes) : bytes;
        },
        [this, fieldTemplate](std::string fetched) {
            // The result is computed from the downloaded bytes, not from the text read back out of
            // the memo. The memo normalizes line breaks: a page with "\r\n" is matched with "\r\n"
            // here, while the same text tested in text mode comes back from the memo with "\n".
            mmoSource_->setPlainText(app::FromGbk(fetched));
            ShowResult(fetched, fieldTemplate);
        });
}

void TfrmMBTest::ShowResult(const std::string& source, const std::string& fieldTemplate) {
    mmoResult_->setPlainText(app::FromGbk(TemplateTestResult(source, fieldTemplate)));
}

} // namespace corvane::engines::ui
