/*
 * Pushes Qt's wait cursor and pops it again, so nested scopes stay balanced.
 */
#include "results/ui/BusyCursor.h"

#include <QApplication>

namespace corvane::app {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace corvane::app
