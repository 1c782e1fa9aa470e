#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name and the keys of the list windows (shared by every
// program), and the status colours as the settings keep them.
#include "okna/widzety.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace admin {

using okna::etykieta;
using okna::przycisk;

// A Windows colour value (0x00BBGGRR, as in KoloryStatusu) as a QColor.
QColor kolorWindows(int32_t bgr);

// The label's font bold, or normal again.
void pogrub(QLabel* etykieta, bool pogrubiona = true);

// A window's status label (reading, card windows): `tekst` in bold on `tlo`.
void UstawStatus(QLabel* etykieta, const QColor& tlo, const QString& tekst);

// Tab moves through the controls in the order given.
void UstawKolejnoscTab(std::initializer_list<QWidget*> kontrolki);

// Every time `lista` (a list view or a grid) is shown, each column takes the
// width of its header and of its widest cell, and the list asks for room to
// show all its columns side by side.
void KolumnyWedlugZawartosci(QAbstractItemView* lista);
// The same at once, for a list refilled while it is shown.
void DopasujKolumny(QAbstractItemView* lista);

// The keys of the list windows (groups, RFID numbers): Esc closes the
// window, Insert adds, Delete removes.
using okna::klawiszOknaListy;

} // namespace admin
