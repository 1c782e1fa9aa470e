#pragma once
// Module Grupy: the employee groups and the group filter over the two lists
// of the main window.
#include <QString>
#include <cstdint>

namespace duvuvedu {

class frmListaPracownikow;

// TablicaGrup / FlagiGrup from GrupyKart.
void ZbudujGrupy();
// Index 1..n of the name in TablicaGrup, 0 when absent.
int32_t IndeksGrupy(const QString& name);
// Mode 0: visible rows into the twin with their tags; mode -1: the twin's
// rows that pass the filter into the (emptied) visible list, their states
// re-applied when `colours`.
void FiltrujPracownikow(frmListaPracownikow& okno, int16_t mode, bool colours);
void WyczyscListe(frmListaPracownikow& okno, int16_t mode);
void OznaczWybranychPracownikow(frmListaPracownikow& okno, bool clear);
void ZaznaczWybranychPracownikow(frmListaPracownikow& okno);
void PrzeniesZaznaczenie(frmListaPracownikow& okno);
void UstawPrzyciski(frmListaPracownikow& okno);

// The group list's part of a load: every group shown (all checked), and
// cmdGrupy enabled when there is a group besides "Bez przydzielonej grupy".
void WpiszGrupy(frmListaPracownikow& okno);
void FiltrGrup();

} // namespace duvuvedu
