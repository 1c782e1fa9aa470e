#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name (tests and key handlers find controls by it), and
// the keys of the list windows.
#include <QPushButton>
#include <QString>
#include <Qt>

class QDialog;
class QKeyEvent;
class QLabel;
class QWidget;

namespace okna {

// The command button every window uses. Enter on the focused button presses
// it exactly as Space does: down on the press, clicked on the release of the
// same key, nothing on an auto-repeat, and nothing on a release whose press
// went elsewhere (the Enter that moved the focus onto the button). It is
// never a dialog's default button, so Enter in any other control presses
// nothing. A window's own event filter on the button sees the keys first.
class Przycisk : public QPushButton {
public:
    Przycisk(const QString& tekst, QWidget* rodzic);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic);
// A Przycisk with its object name.
QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic);

// A dialog that holds a list or a table and can be resized asks the window
// manager for the maximize button (and, where it stands beside the main
// window, modeless, for the minimize button too). A dialog's own flags ask
// for neither: a window manager that keeps to the program's hints then
// offers no maximize at all, neither a button nor a menu entry nor a double
// click on the title bar. The window stays a dialog.
void OferujMaksymalizacje(QDialog& dialog, bool iMinimalizacje = false);

// The keys of a list window: Esc calls its cmdWyjdz_Click, Insert its
// cmdDodaj_Click, Delete its cmdUsun_Click; true when the key was one of them.
template <class Okno>
bool klawiszOknaListy(Okno& okno, int key)
{
    switch (key) {
    case Qt::Key_Escape:
        okno.cmdWyjdz_Click();
        return true;
    case Qt::Key_Insert:
        okno.cmdDodaj_Click();
        return true;
    case Qt::Key_Delete:
        okno.cmdUsun_Click();
        return true;
    default:
        return false;
    }
}

} // namespace okna
