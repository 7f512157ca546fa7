#pragma once

class QWebEngineView;
class QWidget;

namespace corvane::engines::ui {

// Qt WebEngine's sandbox cannot run for the root user: switched off then,
// before the first web view exists. Called before the QApplication exists,
// it also lets web views share OpenGL contexts, as Qt WebEngine asks.
void PrepareWebEngine();

// A web view made after PrepareWebEngine.
QWebEngineView* MakeWebView(QWidget* parent);

} // namespace corvane::engines::ui
