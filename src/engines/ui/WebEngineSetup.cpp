/*
 * Applies process-wide settings that have to precede the first web view, and creates views; each
 * creation repeats the setup, which does no harm when already done.
 */
#include "engines/ui/WebEngineSetup.h"

#include <QCoreApplication>
#include <QWebEngineView>
#include <QtGlobal>

#include <unistd.h>

namespace corvane::engines::ui {

void PrepareWebEngine() {
    // A value already present in the environment is respected.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // This attribute must be set before the application object exists, so later calls skip it.
    if (QCoreApplication::instance() == nullptr) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
}

QWebEngineView* MakeWebView(QWidget* parent) {
    PrepareWebEngine();
    auto* view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("webView"));
    view->setAccessibleName(QStringLiteral("网页"));
    return view;
}

} // namespace corvane::engines::ui
