// The work plan editor's start-up.
#include "adaptery.h"
#include "frm_edytor.h"
#include "globalne.h"
#include "odczyty.h"

#include "inifile/inifile.h"
#include "libbind/libbind.h"
#include "libcheck/libcheck.h"
#include "okna/frm_obrazek.h"
#include "okna/szerokosc_kolumn.h"
#include "powloka/start.h"
#include "rejestr/rejestr.h"
#include "seams/seams.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace grafikon {

namespace {
// The program name passed to the single-copy check.
const char* const kProgram = "grafikon";
}

// Returns false whenever start-up stops. The order is: single copy, libraries, program folder,
// globals, TEMP, splash, data path, days off, employees, plans, then month and plan type.
bool frmEdytorPlanuPracy::Form_Load()
{
    GrafikonGlobals& g = globalne();
    if (!powloka::JednaKopia(g, kProgram, "Program " + g.TytulProgramu + " jest już uruchomiony."))
        return false;
    seams::pump();
    if (!libcheck::SprawdzBiblioteki(g.TytulProgramu, {libbind::Lib::Velbase},
                                     QStringLiteral("Ustawienie ścieżki aplikacji nie powiodlo się.")))
        return false;
    const QString programDir = powloka::KatalogProgramu();
    // A failed SetDir ends the program without a box of its own here.
    if (libbind::SetDir(programDir.toStdString()) != 0) {
        seams::endProgram(1);
        return false;
    }
    // Start state of the shared globals: no plan lock (-1), nothing loaded, no unsaved changes.
    g.BlokadaPlanu = -1;
    g.HarmonogramyWczytane = false;
    g.SciezkaDanych = programDir;
    g.TablicaDniGotowa = false;
    g.ZmianyNiezapisane = false;
    g.KatalogTymczasowy = programDir + "/TEMP/";
    // Only TEMP is made here, with the program's own box: the data folder is
    // not checked at start-up, its readers say what is missing.
    if (!QDir(programDir + "/TEMP").exists() && !QDir(programDir).mkdir("TEMP")) {
        // The folder could not be made: the program cannot write a plan.
        g.PokazBladPliku(75, QString(), QStringLiteral("Utworzenie katalogu TEMP niemożliwe"), true);
        seams::endProgram(1);
        return false;
    }

    okna::frmObrazek obrazek(g.TytulProgramu, QStringLiteral("Trwa ładowanie danych"));
    obrazek.show();
    seams::pump();
    powloka::UstalSciezkeDanych(g, inifile::RegulaSciezki::OstatniaNiepusta);
    // Each loader is optional; a loader that ends the program is caught by the seams::ended check
    // that follows.
    if (uslugi.wczytajDniWolne)
        uslugi.wczytajDniWolne();
    if (seams::ended())
        return false;
    bool lista = true;
    if (uslugi.wczytajPracownikow) {
        PasekOkna pasek(*obrazek.prgBar);
        lista = uslugi.wczytajPracownikow(pasek);
        // The columns fit the names read, not only their samples.
        okna::DopasujKolumny(lstListaPracownikow);
    }
    if (seams::ended())
        return false;
    // The message line is shown only when the employee load returned false.
    txtKomunikat->setVisible(!lista);
    if (lstListaPracownikow->topLevelItemCount() > 0)
        lstListaPracownikow->setCurrentItem(lstListaPracownikow->topLevelItem(0));
    else
        cmdPrzydziel->setEnabled(false);
    WczytajListePlanow();
    if (seams::ended())
        return false;
    ustawMiesiac(zakresOd(Zakres::NowyPlan));
    UstawTypPlanu(TypPlanu::Harmonogramowy);
    if (!g.HarmonogramyWczytane)
        Blokuj_Przyciski(true);
    cmdUsun->setEnabled(false);
    obrazek.hide();
    setWindowTitle(g.TytulProgramu);
    g.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

} // namespace grafikon
