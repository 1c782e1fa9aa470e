#pragma once
// The group report's results read into the hidden list, and the deletion of
// a run's exchange files.
#include "globalne.h"

#include <QString>
#include <array>
#include <cstdint>

class QWidget;

namespace duvuvedu {

class frmListaObecnosci;
class frmListaPracownikow;
struct ZrodloListy;

// By card (entry c - 1): the row of the employee in the hidden list (0: not
// in the run), and whether the row was already marked for suspect events.
using WierszeKart = std::array<int16_t, kKarty>;
using ZnacznikiKart = std::array<bool, kKarty>;

// Reads <base>.RPT and <base>.spc into the hidden list of `okno`: each run
// employee's report columns (unmarked), state 1, then the columns marked and
// 2 added once for an employee with suspect events. A record whose card is
// outside 1..999 or has no row is skipped. False after the message when a
// file cannot be opened or the suspect-event file is not whole records; the
// wait window is hidden again in that case.
bool CzytajWynikiGrupy(frmListaPracownikow& okno, const QString& base, const WierszeKart& WierszeTemp,
                       ZnacznikiKart& PodejrzaneOznaczone);

// With [DELTEMP] 2 every file <base>.<anything> is deleted, errors ignored;
// with any other setting nothing is.
void UsunPlikiRaportu(const QString& base);

// The box of a plan a group run could not copy: "****" is the plan of the
// employees without one, any other name a plan that is missing.
void BladKopiiPlanu(const QString& nazwa, QWidget* okno);

// What the printouts read of the attendance list window.
ZrodloListy zrodloListyObecnosci(frmListaObecnosci& okno);

// Loads the mismatch list hidden and gives the printouts the group run.
void PodlaczRaportGrupowy(frmListaPracownikow& okno);

} // namespace duvuvedu
