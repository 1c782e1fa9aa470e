/*
 * Builds the modal choice of list type for a new layout and reports it through the shared globals.
 * Constructing the dialog clears ZnacznikOK, and only OK sets it and writes TypListy, so the
 * caller reads both after the dialog closes.
 */
#include "frm_typ.h"

#include "globalne.h"
#include "okna/widzety.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wzornik {

frmTyp::frmTyp(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmTyp");
    setWindowTitle("Typ raportu");
    auto* ramka = new QGroupBox("Wybierz typ nowego raportu", this);
    ramka->setObjectName("Frame1");
    optLista[1] = new QRadioButton("Lista pracowników", ramka);
    optLista[0] = new QRadioButton("Lista obecności", ramka);
    auto* wRamce = new QVBoxLayout(ramka);
    // The employee option is added first and so shows on top; each object name carries its array
    // index, as optLista(1).
    for (int i : {1, 0}) {
        optLista[static_cast<size_t>(i)]->setObjectName(QString("optLista(%1)").arg(i));
        wRamce->addWidget(optLista[static_cast<size_t>(i)]);
    }
    // The employee type is chosen at the start, so pressing OK at once gives that type.
    optLista[1]->setChecked(true);

    cmdOK = okna::przycisk("cmdOK", "&OK", this);
    cmdOK->setDefault(true);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOK);
    przyciski->addWidget(cmdAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);

    // Loading the window clears the mark: only "&OK" sets it.
    globalne().ZnacznikOK = false;
    connect(cmdOK, &QPushButton::clicked, this, &frmTyp::cmdOK_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmTyp::cmdAnuluj_Click);
}

void frmTyp::cmdOK_Click()
{
    WzornikGlobals& g = globalne();
    g.ZnacznikOK = true;
    // Option 0 checked gives the attendance list; anything else gives the employee list.
    g.TypListy = optLista[0]->isChecked() ? uklad::TypListy::Obecnosci : uklad::TypListy::Pracownikow;
    accept();
}

void frmTyp::cmdAnuluj_Click() { reject(); }

} // namespace wzornik
