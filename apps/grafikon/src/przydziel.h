#pragma once
// Assigning a work plan to the employees selected in the employee list: the
// plan's name is written into each one's employee file.
#include <QString>
#include <cstdint>

namespace grafikon {

// frmProgress of the assignment ("Postęp...", "Trwa przydzielanie planu
// pracy"), shown without being modal.
class OknoPostepu {
public:
    virtual ~OknoPostepu() = default;
    virtual void pokaz() = 0;
    virtual void ustaw(int wartosc) = 0;  // prgBar, 0..100
    virtual void ukryj() = 0;
};

// Writes `plan` (the text of cboPlany; "<BRAK>" removes the plan) into the
// file of every row whose selection flag is set, in row order, with the
// editor disabled and `okno` shown meanwhile. A missing file and a failed
// rewrite each ask whether to go on; No ends the assignment. Column 4 of a
// rewritten row gets `plan` as given.
void PrzydzielPlan(const QString& plan, OknoPostepu& okno);

// The file stem of a row: its surname trimmed, cut to 8 characters, through
// NazwaPlikuZTekstu.
QString NazwaPlikuPracownika(int wiersz);
// Keeps the row's card, surname and first name as the current employee and
// returns the card as three digits.
QString DanePracownikaZListy(int wiersz);
// Rewrites <stem>.<numer> of DANE/PERSONEL with the plan `plan` (its text
// as cboPlany shows it). True when the file was rewritten.
bool ZapiszPlanPracownika(const QString& stem, const QString& numer, const QString& plan);

} // namespace grafikon
