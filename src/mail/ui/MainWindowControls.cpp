/*
 * Reads the main window's widgets by object name, for merging templates and for the offline
 * question before sending. ControlText turns the GBK name into a QString, finds the widget, lets
 * WidgetText choose the text by widget class, and converts the result back to GBK.
 */
#include "mail/ui/MainWindowControls.h"

#include "app/base/QtText.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace corvane::app {
namespace {

std::optional<QString> WidgetText(const QWidget& control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return edit->text();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) {
        return memo->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(&control)) {
        return rich->toPlainText();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        return list->currentText();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control)) {
        return spin->text();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return check->isChecked() ? QStringLiteral("√") : QStringLiteral("×");
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ControlText(const QWidget& window, std::string_view gbkName) {
    const QString name = FromGbk(gbkName);
    // findChild takes a null name as a match for any child, so an empty name must not reach it.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const auto* control = window.findChild<QWidget*>(name);
    if (control == nullptr) {
        return std::nullopt;
    }
    const std::optional<QString> text = WidgetText(*control);
    // A widget of an unhandled class counts as missing, whereas an empty edit yields an empty
    // string.
    if (!text) {
        return std::nullopt;
    }
    return ToGbk(*text);
}

bool NetworkShownOffline(const QWidget& window) {
    // Without the label the network counts as connected.
    const auto* indicator = window.findChild<QLabel*>(QStringLiteral("lblOnline"));
    return indicator != nullptr && indicator->text() == QStringLiteral("网络已断开");
}

} // namespace corvane::app
