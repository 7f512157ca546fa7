/*
 * Pending events are processed between showing and grabbing, so that a widget shown just now is
 * laid out before its picture is taken.
 */
#include "Screenshot.h"

#include <QApplication>
#include <QWidget>

#include <iostream>

namespace corvane::test {

bool SaveScreenshot(QWidget& widget, const QString& file) {
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(file);
    std::cout << (saved ? "saved " : "not saved ") << file.toStdString() << '\n';
    return saved;
}

} // namespace corvane::test
