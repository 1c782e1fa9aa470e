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

namespace admin {

using listy::CzytajZListy;
using listy::DostawcaListy;
using listy::lista;
using listy::PogrubWiersz;
using listy::WpiszDoListy;
using listy::ZarejestrujListe;

// Fills WybraniPracownicy (0..rows, entry 0 unused) from the selection of the
// employee list; returns the number of selected rows.
int32_t ZaznaczonePozycje(uint8_t selector);
// Fills WybraneCzytniki from the selection of the employee window's reader list.
void ZaznaczoneCzytniki();

} // namespace admin
