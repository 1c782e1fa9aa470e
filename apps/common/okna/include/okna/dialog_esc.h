#pragma once
// The base of the small entry dialogs: Esc closes them as their cancel
// button does, but on its release, so the release never reaches the window
// below (whose own Esc would otherwise fire too). The release is caught
// whichever control of the dialog has the focus, a text field included
// (a text field takes key releases for itself).
#include <QDialog>

class QKeyEvent;

namespace okna {

class DialogEscPoZwolnieniu : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // The press is swallowed; the release calls reject() (which the dialog
    // may override to note the cancel).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool czekaNaZwolnienie_ = false;  // Esc pressed here, its release not yet seen
};

} // namespace okna
