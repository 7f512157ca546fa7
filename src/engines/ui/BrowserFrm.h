#pragma once

#include <QDialog>

class QComboBox;
class QWebEngineView;

namespace corvane::engines::ui {

// "浏览器": a small web browser for looking at a site while writing an engine.
class TfrmBrowser : public QDialog {
    Q_OBJECT

public:
    explicit TfrmBrowser(QWidget* parent = nullptr);

    // Puts the address into the address box and its list, and opens it.
    void Open(const QString& address);

    QWebEngineView* View() const { return view_; }

private:
    void Browse();

    QComboBox* cmbAddress_;
    QWebEngineView* view_;
};

// Opens the address with the desktop's default program; when that fails,
// in the program's own browser (modal).
void OpenWebAddress(QWidget* parent, const QString& address);

// The address as the browser opens it: "http://" in front unless it starts
// with "http://" or "https://" (any case).
QString BrowsableAddress(const QString& typed);

} // namespace corvane::engines::ui
