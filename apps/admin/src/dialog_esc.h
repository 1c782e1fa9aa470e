#pragma once
// The base of the small entry dialogs: Esc closes them as "Anuluj" does, but
// on its release, so the release does not reach the window below.
#include <QDialog>

class QKeyEvent;

namespace admin {

class DialogEscPoZwolnieniu : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // The press is swallowed; the release calls reject() (which the dialog
    // may override to note the cancel).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace admin
