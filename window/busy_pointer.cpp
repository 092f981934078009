/*
 * Sets and removes an application-wide wait pointer; Qt stacks override cursors, so the flag
 * matches each set with one restore.
 */
#include "busy_pointer.h"

#include <QApplication>
#include <QCursor>

namespace vornak::window {

void BusyPointer::Show()
{
    if (shown_)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

void BusyPointer::Restore()
{
    if (!shown_)
        return;
    QApplication::restoreOverrideCursor();
    shown_ = false;
}

} // namespace vornak::window
