#pragma once

#include "engines/ui/AuthoringContext.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace corvane::engines::ui {

class BackgroundTask;

// "采集模板匹配测试": a field template tried on typed text or on a page, shown
// as a search would collect it. A stay-on-top window made once and shown on demand.
class TfrmMBTest : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMBTest(const AuthoringContext& context, QWidget* parent = nullptr);
    ~TfrmMBTest() override;

private:
    void Test();
    void ShowResult(const std::string& source, const std::string& fieldTemplate);
    void ChooseMode();

    AuthoringContext context_;
    std::unique_ptr<FetchSession> session_;
    BackgroundTask* task_;
    QRadioButton* rbText_;
    QRadioButton* rbPage_;
    QLineEdit* edtUrl_;
    QRadioButton* rbInet_;
    QRadioButton* rbSocket_;
    QCheckBox* chkUtf8_;
    QPlainTextEdit* mmoSource_;
    QPlainTextEdit* mmoTemplate_;
    QPlainTextEdit* mmoResult_;
    QPushButton* btnTest_;
};

} // namespace corvane::engines::ui
