/*
 * Makes Escape close the dialog on the key's release, not its press. The press is swallowed and
 * starts an application-wide event filter, so the release is caught before whatever control holds
 * the focus inside the dialog can keep it. The release removes the filter and rejects the dialog.
 */
#include "okna/dialog_esc.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace okna {

void DialogEscPoZwolnieniu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Auto-repeated presses and a second press while already waiting install nothing more, so
        // the filter is installed once per press.
        if (!event->isAutoRepeat() && !czekaNaZwolnienie_) {
            // The release goes to the focused control, which may keep it:
            // watch for it before any control sees it.
            czekaNaZwolnienie_ = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogEscPoZwolnieniu::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (czekaNaZwolnienie_) {
            czekaNaZwolnienie_ = false;
            QCoreApplication::instance()->removeEventFilter(this);
        }
        // Rejects on every Escape release that reaches here, with or without a press seen first.
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool DialogEscPoZwolnieniu::eventFilter(QObject* watched, QEvent* event)
{
    if (czekaNaZwolnienie_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && widget &&
            (widget == this || isAncestorOf(widget))) {
            keyReleaseEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace okna
