#pragma once

class QWebEngineView;
class QWidget;

namespace corvane::engines::ui {

// Qt WebEngine's sandbox cannot run for the root user: switched off then,
// before the first web view exists.
void PrepareWebEngine();

// A web view made after PrepareWebEngine.
QWebEngineView* MakeWebView(QWidget* parent);

} // namespace corvane::engines::ui
