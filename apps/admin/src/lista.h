#pragma once
// The administrator program's lists as the shared list helpers reach them,
// by a one-byte selector:
//
//  1 frmPracownicy.lstListaPracownikow   5 frmOdczytZdarzen.lstListaCzytnikow
//  2 frmPracownicy.lstListaCzytnikow     6 frmGrupy.lstListaPracownikow
//  3 frmPracownicy.lstListaPracownikowTemp 7 frmGrupy.lstListaGrup
//  4 frmListaPlikow.lstListaPlikow       8 frmRFID.lstRFID
#include "listy/listy.h"

#include <cstdint>
#include <initializer_list>

namespace admin {

using listy::CzytajZListy;
using listy::DostawcaListy;
using listy::lista;
using listy::PogrubWiersz;
using listy::WpiszDoListy;
using listy::ZarejestrujListe;

// A new row at position `row` of `l` (later rows move down, past the end
// appends) with its cells from the first column on, each without its outer
// spaces, as WpiszDoListy writes rows.
QTreeWidgetItem* wstawWiersz(QTreeWidget* l, int row, std::initializer_list<QString> komorki);

// Fills WybraniPracownicy (0..rows, entry 0 unused) from the selection of the
// employee list `l`; returns the number of selected rows.
int32_t ZaznaczonePozycje(QTreeWidget* l);
// Fills WybraneCzytniki from the selection of the employee window's reader
// list `l`.
void ZaznaczoneCzytniki(QTreeWidget* l);

} // namespace admin
