#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name (the tests and the key handlers find controls by it),
// the status colours as the settings keep them, and the keys of the list
// windows.
#include <QColor>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QAbstractItemView;
class QLabel;
class QPushButton;
class QWidget;

namespace admin {

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic);
QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic);

// A Windows colour value (0x00BBGGRR, as in KoloryStatusu) as a QColor.
QColor kolorWindows(int32_t bgr);

// Tab moves through the controls in the order given.
void UstawKolejnoscTab(std::initializer_list<QWidget*> kontrolki);

// Every time `lista` (a list view or a grid) is shown, each column takes the
// width of its header and of its widest cell, and the list asks for room to
// show all its columns side by side.
void KolumnyWedlugZawartosci(QAbstractItemView* lista);
// The same at once, for a list refilled while it is shown.
void DopasujKolumny(QAbstractItemView* lista);

// The keys of the list windows (groups, RFID numbers): Esc closes the
// window, Insert adds, Delete removes; true when the key was one of them.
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

} // namespace admin
