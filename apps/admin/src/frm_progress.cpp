/*
 * Builds the progress dialog and lets the employee loader drive it. Cancel and closing only raise
 * the global PrzerwanieWczytywania flag: the running load polls it through przerwano(), and
 * wyczyscPrzerwanie lowers it again. pokaz resets the window to a bold description with the reader
 * rows hidden and the bar at 0 of 100. ustaw moves the bar, and ukryj hides the window.
 */
#include "frm_progress.h"

#include "globalne.h"
#include "seams/seams.h"
#include "widzety.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace admin {

frmProgress::frmProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProgress");
    setWindowTitle("Administrator - odczyt danych");
    auto* grid = new QGridLayout(this);
    lblOpis = new QLabel("Trwa odczyt uprawnień z czytników ", this);
    lblOpis->setObjectName("lblOpis");
    lblCzytnik = new QLabel(this);
    lblCzytnik->setObjectName("lblCzytnik");
    lblNazwa = new QLabel(this);
    lblNazwa->setObjectName("lblNazwa");
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    cmdPrzerwij = new okna::Przycisk("&Anuluj", this);
    cmdPrzerwij->setObjectName("cmdPrzerwij");
    grid->addWidget(lblOpis, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Numer czytnika:", this), 1, 0);
    grid->addWidget(lblCzytnik, 1, 1);
    grid->addWidget(new QLabel("Nazwa czytnika:", this), 2, 0);
    grid->addWidget(lblNazwa, 2, 1);
    grid->addWidget(prgBar, 3, 0, 1, 2);
    grid->addWidget(cmdPrzerwij, 4, 1, Qt::AlignRight);
    connect(cmdPrzerwij, &QPushButton::clicked, this, &frmProgress::cmdPrzerwij_Click);
}

// Only the flag is set; the window stays open until its user hides it.
void frmProgress::cmdPrzerwij_Click() { globalne().PrzerwanieWczytywania = true; }

void frmProgress::closeEvent(QCloseEvent* event)
{
    globalne().PrzerwanieWczytywania = true;
    event->accept();
}

// The reader captions have no names of their own.
void etykietyCzytnika(frmProgress& p, bool widoczne)
{
    p.lblCzytnik->setVisible(widoczne);
    p.lblNazwa->setVisible(widoczne);
    // The two captions are not kept as members, so they are found by their text. Changing their
    // text in the constructor would break this match.
    for (QLabel* l : p.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Numer czytnika:") || l->text() == QStringLiteral("Nazwa czytnika:"))
            l->setVisible(widoczne);
}

void PostepOknaWczytywania::pokaz(const QString& opis)
{
    frmProgress& p = seams::programWindows().get<frmProgress>();
    etykietyCzytnika(p, false);
    pogrub(p.lblOpis);
    p.lblOpis->setText(opis);
    // The range is reset on each showing, so a previous use's bar settings do not carry over.
    p.prgBar->setRange(0, 100);
    p.prgBar->setValue(0);
    p.show();
}

// QProgressBar ignores values outside 0..100, so such a position leaves the bar where it was.
void PostepOknaWczytywania::ustaw(int pozycja) { seams::programWindows().get<frmProgress>().prgBar->setValue(pozycja); }

void ukryjPostep()
{
    // The isLoaded check keeps get from creating a window only to hide it.
    if (seams::programWindows().isLoaded<frmProgress>())
        seams::programWindows().get<frmProgress>().hide();
}

void PostepOknaWczytywania::ukryj() { ukryjPostep(); }

void PostepOknaWczytywania::wyczyscPrzerwanie() { globalne().PrzerwanieWczytywania = false; }

bool PostepOknaWczytywania::przerwano() const { return globalne().PrzerwanieWczytywania; }

} // namespace admin
