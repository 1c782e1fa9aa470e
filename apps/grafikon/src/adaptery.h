#pragma once
// The employee modules' views of the editor's widgets: the employee list
// over lstListaPracownikow and a progress bar over a QProgressBar; and the
// modules themselves as the program hands them to the editor window.
#include "frm_edytor.h"
#include "pracownicy.h"

class QProgressBar;
class QTreeWidget;

namespace grafikon {

// Rows and columns count from 1 here, from 0 in the tree.
class ListaPracownikowOkna : public ListaPracownikow {
public:
    explicit ListaPracownikowOkna(QTreeWidget& drzewo) : drzewo_(drzewo) {}

    void wyczysc() override;
    int liczbaWierszy() const override;
    void dodajWiersz(int wiersz, const QString& tekst) override;
    QString tekst(int wiersz, int kolumna) const override;
    void ustawTekst(int wiersz, int kolumna, const QString& tekst) override;
    bool zaznaczony(int wiersz) const override;
    void ustawWlaczona(bool wlaczona) override;

private:
    QTreeWidget& drzewo_;
};

class PasekOkna : public PasekPostepu {
public:
    explicit PasekOkna(QProgressBar& pasek) : pasek_(pasek) {}
    void ustaw(int wartosc) override;

private:
    QProgressBar& pasek_;
};

// The days-off reader, the employee loader and the assignment (with the
// list's selection taken first).
UslugiPracownikow UslugiProgramu();

} // namespace grafikon
