#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name (tests and key handlers find controls by it), and
// the keys of the list windows.
#include <QString>
#include <Qt>

class QLabel;
class QPushButton;
class QWidget;

namespace okna {

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic);
QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic);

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
