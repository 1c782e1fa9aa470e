#pragma once
// The list helpers: the administrator program's list views addressed by a
// one-byte selector, so a module can fill whichever window's list it is
// asked for. Rows and columns count from 1; column 1 is the row's own text.
//
//  1 frmPracownicy.lstListaPracownikow   5 frmOdczytZdarzen.lstListaCzytnikow
//  2 frmPracownicy.lstListaCzytnikow     6 frmGrupy.lstListaPracownikow
//  3 frmPracownicy.lstListaPracownikowTemp 7 frmGrupy.lstListaGrup
//  4 frmListaPlikow.lstListaPlikow       8 frmRFID.lstRFID
#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

namespace admin {

// A window registers how to reach its list (loading the window hidden when
// it is not loaded yet, through the window registry).
using DostawcaListy = std::function<QTreeWidget*()>;
void ZarejestrujListe(uint8_t selector, DostawcaListy dostawca);
QTreeWidget* lista(uint8_t selector);

// Column 1: inserts a row at position `row` (later rows move down) with the
// trimmed text; column >= 2: sets that column of row `row` to the trimmed text.
void WpiszDoListy(int16_t column, int16_t row, const QString& text, uint8_t selector);
QString CzytajZListy(int16_t column, int16_t row, uint8_t selector);
// Sets a cell bold or normal, then pumps once so it shows.
void PogrubWiersz(int16_t column, int16_t row, bool bold, uint8_t selector);
// Fills WybraniPracownicy (0..rows, entry 0 unused) from the selection of the
// employee list; returns the number of selected rows.
int32_t ZaznaczonePozycje(uint8_t selector);
// Fills WybraneCzytniki from the selection of the employee window's reader list.
void ZaznaczoneCzytniki();

} // namespace admin
