/*
 * Edits the address and password of a shared PostgreSQL database. The address is kept in the data
 * folder, the password in the system keyring under a key made from the address. Save writes both
 * and returns the reason for a failure, or an empty string, which the options dialog evaluates.
 * TestConnection checks the entered values on a worker thread to keep the window responsive; the
 * thread leaves its answer in checkProblem_, and ConnectionChecked reads it once the thread has
 * finished.
 */
#include "app/dialogs/SharedDatabaseTab.h"

#include "app/base/QtText.h"
#include "app/base/Secrets.h"
#include "store/ConnectionCheck.h"
#include "store/DatabaseConf.h"
#include "store/StoreChoice.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

// Short, so a dead server answers within the user's patience.
constexpr std::chrono::seconds kCheckTimeout{5};

QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

SharedDatabaseTab::SharedDatabaseTab(std::filesystem::path dataFolder, Secrets& secrets,
                                     QWidget* parent)
    : QWidget(parent), dataFolder_(std::move(dataFolder)), secrets_(secrets) {
    setObjectName(QStringLiteral("tabSharedDatabase"));
    edtDatabaseUrl = new QLineEdit(this);
    edtDatabaseUrl->setObjectName(QStringLiteral("edtDatabaseUrl"));
    edtDatabaseUrl->setAccessibleName(QStringLiteral("数据库地址："));
    edtDatabaseUrl->setPlaceholderText(QStringLiteral("postgresql://用户@服务器:5432/数据库"));
    edtDatabaseUrl->setText(FromUtf8(store::StoredDatabaseUrl(dataFolder_).value_or("")));
    edtDatabasePassword = new QLineEdit(this);
    edtDatabasePassword->setObjectName(QStringLiteral("edtDatabasePassword"));
    edtDatabasePassword->setAccessibleName(QStringLiteral("密码："));
    edtDatabasePassword->setEchoMode(QLineEdit::Password);
    // Read after the stored address was put into the field, since Url() takes its value from
    // there.
    const std::string url = Url();
    if (!url.empty() && secrets_.Find(store::PasswordKey(url))) {
        // Shows that a password is kept without loading it into the field. The field itself stays
        // empty, which Save takes as no change.
        edtDatabasePassword->setPlaceholderText(QStringLiteral("已保存在系统密钥环中"));
    }
    btnTestConnection = new QPushButton(QStringLiteral("测试连接"), this);
    btnTestConnection->setObjectName(QStringLiteral("btnTestConnection"));
    lblConnectionResult = Note({}, this);
    lblConnectionResult->setObjectName(QStringLiteral("lblConnectionResult"));
    connect(btnTestConnection, &QPushButton::clicked, this, &SharedDatabaseTab::TestConnection);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("数据库地址："), edtDatabaseUrl);
    fields->addRow(QStringLiteral("密码："), edtDatabasePassword);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Note(QStringLiteral("几台电脑可以把数据保存在同一个 PostgreSQL 数据库中，"
                                          "分工搜索。地址留空则使用本机数据文件夹。"),
                           this));
    layout->addLayout(fields);
    layout->addWidget(Note(QStringLiteral("密码保存在系统密钥环中，不写入任何文件；"
                                          "也可以使用 ~/.pgpass 或 PGPASSWORD。"),
                           this));
    auto* test = new QHBoxLayout;
    test->addWidget(btnTestConnection);
    test->addWidget(lblConnectionResult, 1);
    layout->addLayout(test);
    layout->addWidget(Note(QStringLiteral("保存后在下次启动本软件时生效。"), this));
    layout->addStretch();
}

SharedDatabaseTab::~SharedDatabaseTab() {
    // The worker writes to checkProblem_ through this object, so it has to end before the members
    // go. The pointer is null when no test was started.
    if (check_) {
        check_->wait(); // at most the check's time-out
    }
}

std::string SharedDatabaseTab::Url() const {
    return edtDatabaseUrl->text().trimmed().toStdString();
}

// A typed password wins over the kept one. The lookup uses the address now in the field, so after
// an edit it asks for the password of the new address; an empty result means none was found.
std::string SharedDatabaseTab::Password() const {
    if (!edtDatabasePassword->text().isEmpty()) {
        return edtDatabasePassword->text().toStdString();
    }
    const auto kept = Url().empty() ? std::nullopt : secrets_.Find(store::PasswordKey(Url()));
    return kept ? kept->toStdString() : std::string();
}

QString SharedDatabaseTab::Save() {
    const std::string url = Url();
    // An empty address is stored too, which returns to the local data folder. On failure the
    // keyring is not touched.
    if (const std::string problem = store::StoreDatabaseUrl(dataFolder_, url); !problem.empty()) {
        edtDatabaseUrl->setFocus();
        return FromUtf8(problem);
    }
    const QString password = edtDatabasePassword->text();
    // Keep runs only with both an address and a typed password, so saving with the field left
    // blank does not overwrite a kept one. By now the address has been stored, and the message
    // concerns the password alone.
    if (!url.empty() && !password.isEmpty() && !secrets_.Keep(store::PasswordKey(url), password)) {
        edtDatabasePassword->setFocus();
        return QStringLiteral("系统密钥环不可用，密码未能保存；请使用 ~/.pgpass 或 PGPASSWORD");
    }
    return {};
}

void SharedDatabaseTab::TestConnection() {
    const std::string url = Url();
    if (!store::IsDatabaseUrl(url)) {
        lblConnectionResult->setText(QStringLiteral("请填写 postgresql:// 开头的数据库地址"));
        return;
    }
    // Stays disabled until ConnectionChecked, so a second click cannot replace check_ while its
    // thread runs and shares checkProblem_.
    btnTestConnection->setEnabled(false);
    lblConnectionResult->setText(QStringLiteral("正在连接……"));
    // The address and the password are read here, on the window's thread, and copied into the
    // function, because widgets must not be used from the worker. The reset also deletes the
    // thread of an earlier test.
    check_.reset(QThread::create([this, url, password = Password()] {
        checkProblem_ = store::CheckDatabaseConnection(url, password, kCheckTimeout);
    }));
    // Connected before start(), so a quick finish is not missed. This object lives in the window's
    // thread, so Qt queues the call to it and the slot may use the widgets.
    connect(check_.get(), &QThread::finished, this, &SharedDatabaseTab::ConnectionChecked);
    check_->start();
}

void SharedDatabaseTab::ConnectionChecked() {
    btnTestConnection->setEnabled(true);
    // An empty problem means the connection worked; trimming drops line breaks at the end of an
    // error text.
    lblConnectionResult->setText(checkProblem_.empty() ? QStringLiteral("连接成功")
                                                       : QStringLiteral("连接失败：") +
                                                             FromUtf8(checkProblem_).trimmed());
}

} // namespace corvane::app
