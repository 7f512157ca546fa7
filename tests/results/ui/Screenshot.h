#pragma once

#include <QString>

class QWidget;

namespace corvane::test {

// Shows the widget, lets it paint and saves what it shows as a PNG file;
// says on standard output which file was (or was not) saved.
bool SaveScreenshot(QWidget& widget, const QString& file);

} // namespace corvane::test
