/*
 * Makes Escape close the dialog on key release instead of key press: the press is swallowed, and
 * only the release rejects the dialog.
 */
#include "dialog_esc.h"

#include <QKeyEvent>

namespace admin {

void DialogEscPoZwolnieniu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogEscPoZwolnieniu::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

} // namespace admin
